#include "engine/log.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

#include "engine/paths.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    bool quiet = false;
    FILE* file = nullptr;
    std::string path;
    LogFileOptions options;
    uintmax_t fileBytes = 0;        // the file's size, as far as this process wrote it
    std::deque<std::string> early;  // lines logged while no file is set, each with its time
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

// "2027-01-03 12:00:00.123 +0100 ": local time, to the millisecond, with its offset so a
// log sent from another time zone still reads right.
std::string timeColumn() {
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[48];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    n += size_t(std::snprintf(text + n, sizeof text - n, ".%03d", int(now.tv_usec / 1000)));
    n += std::strftime(text + n, sizeof text - n, " %z ", &local);
    return std::string(text, n);
}

FILE* openLogFile(const std::string& path, bool ownFile, std::string* error) {
    if (!ownFile) {
        FILE* f = std::fopen(path.c_str(), "a");
        if (!f && error) *error = "cannot open log file " + path + ": " + std::strerror(errno);
        return f;
    }
    int fd = openOwnFile(path, O_WRONLY | O_APPEND, error);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "a");
    if (!f) {
        if (error) *error = "cannot open log file " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return f;
}

// Past the cap the file moves aside and a new one starts. Caller holds the mutex.
void rotateIfFull(LogState& s, size_t adding) {
    if (s.options.maxBytes == 0 || s.fileBytes == 0 || s.fileBytes + adding <= s.options.maxBytes)
        return;
    std::fclose(s.file);
    s.file = nullptr;
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    // Should the new file not open, the old one goes on: a log line is never worth a stop.
    s.file = openLogFile(s.path, s.options.ownFile, nullptr);
    if (!s.file) s.file = openLogFile(s.path + ".1", s.options.ownFile, nullptr);
    s.fileBytes = 0;
}

void writeFileLine(LogState& s, const std::string& time, std::string_view line) {
    if (!s.file) return;
    const std::string& column = s.options.timed ? time : std::string();
    rotateIfFull(s, column.size() + line.size() + 1);
    if (!s.file) return;
    std::fwrite(column.data(), 1, column.size(), s.file);
    writeTo(s.file, line);
    s.fileBytes += column.size() + line.size() + 1;
}

}  // namespace

struct log_internal::Writer {
    static void emit(std::string_view line, bool toStderr);
};

void log_internal::Writer::emit(std::string_view line, bool toStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
#ifdef __ANDROID__
    // A phone's stderr goes nowhere: the system log (logcat) is where the lines are read.
    if (toStderr && !s.quiet)
        __android_log_write(ANDROID_LOG_INFO, "mergefall", std::string(line).c_str());
#else
    if (toStderr && !s.quiet) writeTo(stderr, line);
#endif
    const bool needTime = !s.file || s.options.timed;
    const std::string time = needTime ? timeColumn() : std::string();
    writeFileLine(s, time, line);
    if (!s.file) {
        s.early.push_back(time + std::string(line));
        if (s.early.size() > kMaxEarlyLines) s.early.pop_front();
    }
    s.taken.emplace_back(line);
    if (s.taken.size() > kMaxCapturedLines) s.taken.pop_front();
    for (LogCapture* c : s.captures) c->lines_.emplace_back(line);
}

void logLine(std::string_view line) {
    log_internal::Writer::emit(line, true);
}

void traceLine(std::string_view line) {
    log_internal::Writer::emit(line, false);
}

void setLogQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

bool setLogFile(const std::string& path, std::string* error, LogFileOptions options) {
    FILE* f = nullptr;
    if (!path.empty() && !(f = openLogFile(path, options.ownFile, error))) return false;
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    s.path = path;
    s.options = options;
    s.fileBytes = 0;
    if (f && std::fseek(f, 0, SEEK_END) == 0)
        if (long at = std::ftell(f); at > 0) s.fileBytes = uintmax_t(at);
    if (f && options.earlierLines) {
        for (const std::string& l : s.early) {
            std::string_view text = l;
            // Each kept line starts with its own time column, of this fixed width.
            const std::string time(text.substr(0, std::min(text.size(), kTimeColumn)));
            writeFileLine(s, time, text.substr(std::min(text.size(), kTimeColumn)));
        }
    }
    if (f) s.early.clear();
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
