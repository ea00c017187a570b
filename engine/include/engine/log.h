// The engine's one log. Every line goes to stderr (unless quiet), to the log file when
// one is set, and to an in-memory capture that the automation driver and tests read.
// Lines are plain strings: g++ 12 has no <format>, so callers build the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Writes one line. The file and captured text is exactly `line`; a newline is added.
// Safe to call from any thread (the store's writer thread logs too).
void logLine(std::string_view line);

// Quiet stops the stderr copy only; the file and the capture still get every line.
void setLogQuiet(bool quiet);

// Appends to `path` from now on (an empty path stops file logging). On failure returns
// false with a message in *error (if given) and keeps the previous log file. `ownFile`
// for a log the game keeps itself (not one named on the command line): opened as
// openOwnFile() does, never through a link, never a pipe or device.
bool setLogFile(const std::string& path, std::string* error, bool ownFile = false);

// Lines logged since the last call, oldest first. Only the newest kMaxCapturedLines are
// kept between takes so a game that never takes does not grow without bound.
constexpr size_t kMaxCapturedLines = 10000;
std::vector<std::string> takeLogLines();

// Collects the lines logged while it lives, independently of takeLogLines(). For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains `text`.
    bool contains(std::string_view text) const;

private:
    friend void logLine(std::string_view line);
    std::vector<std::string> lines_;  // guarded by the log mutex
};

}  // namespace eng
