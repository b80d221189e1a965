#pragma once

// The longest the event loop went without answering: a timer asks every few
// milliseconds from construction to destruction, and the longest time between
// two answers (or from the start to the first) is kept. A window that blocks
// its thread shows as a long gap.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench_support {

class EventLoopGaps {
public:
    static constexpr int DefaultTickMs = 5;  // short beside the waits worth catching (tens of ms)

    explicit EventLoopGaps(int tickMs = DefaultTickMs)
    {
        ticker_.setInterval(tickMs);
        QObject::connect(&ticker_, &QTimer::timeout, &ticker_, [this] { Answered(); });
        sinceAnswer_.start();
        ticker_.start();
    }
    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;

    // The longest gap so far, in milliseconds.
    double LongestMs() const { return longestMs_; }

private:
    void Answered()
    {
        longestMs_ = std::max(longestMs_, static_cast<double>(sinceAnswer_.nsecsElapsed()) / 1e6);
        sinceAnswer_.start();
    }

    QTimer ticker_;  // stops with the object
    QElapsedTimer sinceAnswer_;
    double longestMs_ = 0.0;
};

}  // namespace bench_support
