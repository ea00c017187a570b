#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/paths.h"

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    bool quiet = false;
    FILE* file = nullptr;
    std::deque<std::string> taken;  // lines waiting for takeLogLines()
    std::vector<LogCapture*> captures;
};

// Never destroyed: objects torn down at exit (the global store) may still log.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

void writeTo(FILE* f, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fflush(f);  // a crash right after must not lose the line
}

}  // namespace

void logLine(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) writeTo(stderr, line);
    if (s.file) writeTo(s.file, line);
    s.taken.emplace_back(line);
    if (s.taken.size() > kMaxCapturedLines) s.taken.pop_front();
    for (LogCapture* c : s.captures) c->lines_.emplace_back(line);
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

bool setLogFile(const std::string& path, std::string* error, bool ownFile) {
    FILE* f = nullptr;
    if (!path.empty() && ownFile) {
        int fd = openOwnFile(path, O_WRONLY | O_APPEND, error);
        if (fd < 0) return false;
        f = ::fdopen(fd, "a");
        if (!f) {
            if (error) *error = "cannot open log file " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
    } else if (!path.empty()) {
        f = std::fopen(path.c_str(), "a");
        if (!f) {
            if (error) *error = "cannot open log file " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
}

std::vector<std::string> takeLogLines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(std::make_move_iterator(s.taken.begin()),
                                 std::make_move_iterator(s.taken.end()));
    s.taken.clear();
    return out;
}

LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace eng
