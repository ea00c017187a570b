// The engine's one log. Every line goes to stderr (unless quiet), to the log file when
// one is set, and to an in-memory capture that the automation driver and tests read;
// traces go to the file and the capture only. Lines are plain strings: g++ 12 has no
// <format>, so callers build the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace log_internal {
struct Writer;  // fills the captures
}

// Writes one line. The file and captured text is exactly `line`; a newline is added.
// Safe to call from any thread (the store's writer thread logs too).
void logLine(std::string_view line);

// A debug trace (the phone's progress lines: which button, which bridge call): the same
// as logLine but never on stderr, where a player at a terminal would have to read them.
void traceLine(std::string_view line);

// Quiet stops the stderr copy only; the file and the capture still get every line.
void setLogQuiet(bool quiet);

struct LogFileOptions {
    // Each line in the file starts with the local time it was logged, then a space:
    // "2027-01-03 12:00:00.123 +0100 " (kTimeColumn bytes); the rest is the line as given.
    bool timed = false;
    // A line that would take the file past this many bytes first moves it to PATH.1
    // (replacing the one there) and starts PATH anew: at most about twice this on disk.
    // 0: no cap.
    uintmax_t maxBytes = 0;
    // Also writes the lines logged while no log file was set (the newest kMaxEarlyLines
    // of them), so start-up lines reach a file opened late.
    bool earlierLines = false;
    // A log the game keeps itself (not one named on the command line): opened as
    // openOwnFile() does, never through a link, never a pipe or device.
    bool ownFile = false;
};
constexpr size_t kTimeColumn = 30;
constexpr size_t kMaxEarlyLines = 1000;

// Appends to `path` from now on (an empty path stops file logging). On failure returns
// false with a message in *error (if given) and keeps the previous log file.
bool setLogFile(const std::string& path, std::string* error, LogFileOptions options = {});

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
    friend struct log_internal::Writer;
    std::vector<std::string> lines_;  // guarded by the log mutex
};

}  // namespace eng
