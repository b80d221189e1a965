/*
 * Shows how far a long run has come on one terminal line, with an estimate of the time left.
 * Update draws once enough time has passed since the start and since the last drawing; Clear, also
 * run by the destructor, wipes the line and switches the object off for good.
 */
#include "cli/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace cli {

namespace {

constexpr auto UpdateEvery = std::chrono::milliseconds(250);
constexpr auto FirstAfter = std::chrono::milliseconds(500);  // quick runs show nothing
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;

}  // namespace

std::string DurationText(double seconds)
{
    // Rounded before the unit is chosen, so 59.6 gives "1 min 00 s", not "60 s"; 3725 gives "1 h
    // 02 min", its 5 seconds dropped.
    const long long s = std::llround(std::max(seconds, 0.0));
    char text[64];
    if (s < SecondsPerMinute)
        std::snprintf(text, sizeof text, "%lld s", s);
    else if (s < SecondsPerHour)
        std::snprintf(text, sizeof text, "%lld min %02lld s", s / SecondsPerMinute, s % SecondsPerMinute);
    else
        std::snprintf(text, sizeof text, "%lld h %02lld min", s / SecondsPerHour,
                      s % SecondsPerHour / SecondsPerMinute);
    return text;
}

ProgressLine::ProgressLine(std::int64_t total)
    : active_(::isatty(STDERR_FILENO) == 1), total_(total), started_(Clock::now()), shown_(started_)
{}

ProgressLine::~ProgressLine()
{
    Clear();
}

void ProgressLine::Clear()
{
    active_ = false;
    if (showing_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        showing_ = false;
    }
}

// time left = elapsed x (total - done) / done
void ProgressLine::Update(std::int64_t done)
{
    // A done of 0 is turned away because the estimate divides by it.
    if (!active_ || done <= 0)
        return;
    const Clock::time_point now = Clock::now();
    if (now - started_ < FirstAfter || now - shown_ < UpdateEvery)
        return;
    shown_ = now;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    // Assumes the rest runs at the average pace so far: 1200 of 5625 done in 4 s leaves 4 x 4425 /
    // 1200 = 14.75, shown as 15 s.
    const double left = elapsed * double(total_ - done) / double(done);
    std::fprintf(stderr, "\r\033[Kstretch %lld of %lld (%lld %%), %s left", static_cast<long long>(done),
                 static_cast<long long>(total_), static_cast<long long>(done * 100 / total_),
                 DurationText(left).c_str());
    std::fflush(stderr);
    showing_ = true;
}

}  // namespace cli
