#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/sample_block.h"
#include "audio/stretch_reader.h"

namespace audio {

// How many results may wait for their turn per thread: enough to keep every
// thread busy while one slow stretch holds up the output, and no more, so
// that memory does not grow with the file.
inline constexpr std::int64_t ResultsInFlightPerThread = 16;

// Starts one of RunStretches' threads running work: std::system_error when the
// system has no thread to give.
inline std::jthread StartThread(std::function<void()> work)
{
    return std::jthread(std::move(work));
}

// Computes one result per stretch of reader on `threads` threads and hands
// them to take(index, result) in order, on the calling thread. Each thread
// gets its own worker from makeWorker() (a callable Result(const SampleBlock&)
// with its own scratch memory). Stretches are read one at a time by whichever
// thread needs the next, so the file is read forward once; reading holds a
// lock of its own, so that one thread reads while the others compute, hand
// in results and the caller takes them. A thread waits while its result would
// run more than ResultsInFlightPerThread * threads ahead of the output. The
// results do not depend on threads. An exception from reading, a worker or
// take stops everything and is rethrown here. Threads are started by start
// (StartThread); when one cannot be, the ones started do the work, and with
// none the failure is rethrown.
template <typename Result, typename MakeWorker, typename Take, typename Start = decltype(&StartThread)>
void RunStretches(StretchReader& reader, int threads, MakeWorker makeWorker, Take take, Start start = &StartThread)
{
    threads = std::max(threads, 1);
    const std::int64_t window = ResultsInFlightPerThread * threads;
    struct Slot {
        std::optional<Result> result;
    };
    std::vector<Slot> resultSlots(static_cast<std::size_t>(window));
    std::mutex readMutex;  // the reader and nextToRead; taken before mutex, never after
    std::int64_t nextToRead = 0;
    std::mutex mutex;                     // everything below
    std::condition_variable resultReady;  // the caller waits on it
    std::condition_variable roomReady;    // the thread about to read waits on it
    std::int64_t nextToTake = 0;
    int running = threads;
    bool stop = false;
    std::exception_ptr failure;

    const auto fail = [&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        if (!failure)
            failure = error;
        stop = true;
        resultReady.notify_all();
        roomReady.notify_all();
    };

    const auto work = [&] {
        try {
            auto worker = makeWorker();
            analysis::SampleBlock block;
            for (;;) {
                std::int64_t index;
                {
                    std::lock_guard readLock(readMutex);
                    {
                        std::unique_lock lock(mutex);
                        roomReady.wait(lock, [&] { return stop || nextToRead < nextToTake + window; });
                        if (stop)
                            break;
                    }
                    if (!reader.Next(block))
                        break;
                    index = nextToRead++;
                }
                Result result = worker(block);
                std::lock_guard lock(mutex);
                resultSlots[static_cast<std::size_t>(index % window)].result.emplace(std::move(result));
                resultReady.notify_all();
            }
        } catch (...) {
            fail(std::current_exception());
        }
        std::lock_guard lock(mutex);
        --running;
        resultReady.notify_all();
    };

    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(threads));
        std::exception_ptr notStarted;
        for (int t = 0; t < threads && !notStarted; ++t) {
            try {
                pool.push_back(start(work));
            } catch (...) {
                notStarted = std::current_exception();
            }
        }
        if (notStarted) {
            // Waiting on threads that never ran would never end: only those started are counted.
            std::lock_guard lock(mutex);
            running -= threads - static_cast<int>(pool.size());
            if (pool.empty()) {
                failure = notStarted;
                stop = true;
            }
        }
        try {
            for (;;) {
                std::optional<Result> result;
                std::int64_t index;
                {
                    std::unique_lock lock(mutex);
                    Slot& slot = resultSlots[static_cast<std::size_t>(nextToTake % window)];
                    resultReady.wait(lock, [&] { return stop || slot.result || running == 0; });
                    if (stop || !slot.result)
                        break;
                    result = std::move(slot.result);
                    slot.result.reset();
                    index = nextToTake++;
                    roomReady.notify_all();
                }
                take(index, *result);
            }
        } catch (...) {
            fail(std::current_exception());
        }
    }  // the threads are joined here
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace audio
