#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace cli {

// "stretch 1200 of 5625 (21 %), 14 s left" on standard error, rewritten in
// place a few times a second and wiped when done or cleared; only when standard error is
// a terminal, so that it never mixes into what is captured.
class ProgressLine {
public:
    explicit ProgressLine(std::int64_t total);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Update(std::int64_t done);
    // Wipes the line, and no update shows it again: before anything else is
    // printed to what may be the same terminal.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    bool active_;
    std::int64_t total_;
    Clock::time_point started_;
    Clock::time_point shown_;
    bool showing_ = false;
};

// "3 s", "2 min 05 s", "1 h 02 min"
std::string DurationText(double seconds);

}  // namespace cli
