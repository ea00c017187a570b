#include "engine/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Long enough to fold a burst of changes into one write, well inside the one second
// promised for a change to reach the disk.
constexpr auto kCoalesce = std::chrono::milliseconds(250);
constexpr int kMaxAsideNames = 100000;

std::string errorText(int err) {
    return std::strerror(err);
}

// A key or value as a JSON string literal: quoted, control characters escaped, so
// crafted file contents cannot break a log line.
std::string quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Saved records are mostly ASCII: skip it 32 bytes at a time.
        if (end - p >= 32) {
            uint64_t w[4];
            std::memcpy(w, p, sizeof w);
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) == 0) {
                p += 32;
                continue;
            }
        }
        unsigned c = *p++;
        if (c < 0x80) continue;
        int more;
        unsigned cp, min;
        if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += more;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or a new file in `dir` durable.
bool syncDir(const std::string& dir, std::string* error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + dir + ": " + errorText(errno);
        return false;
    }
    // Some filesystems cannot sync a directory at all (EINVAL); nothing more to do there.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) *error = "cannot sync " + dir + ": " + errorText(errno);
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// tmp, fsync, rename, fsync dir: a crash at any point leaves the old or the new file.
bool writeFileAtomic(const std::string& path, const std::string& text, std::string* error) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot create " + tmp + ": " + errorText(errno);
        return false;
    }
    bool ok = writeAll(fd, text);
    if (!ok) *error = "cannot write " + tmp + ": " + errorText(errno);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        *error = "cannot sync " + tmp + ": " + errorText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        *error = "cannot close " + tmp + ": " + errorText(errno);
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *error = "cannot replace " + path + ": " + errorText(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return syncDir(dirOf(path), error);
}

std::string asideName(const std::string& path, int n) {
    return path + ".damaged-" + std::to_string(n);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames `path` to the first free prefs.json.damaged-<N>. link() refuses to replace an
// existing name, so an earlier damaged copy is never overwritten; filesystems without
// hard links (and a directory in the file's place) fall back to check-then-rename.
bool moveAside(const std::string& path, std::string* aside, std::string* error) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        *aside = asideName(path, n);
        if (::link(path.c_str(), aside->c_str()) == 0) {
            ::unlink(path.c_str());
            return syncDir(dirOf(path), error);
        }
        if (errno == EEXIST) continue;
        if (exists(*aside)) continue;
        if (std::rename(path.c_str(), aside->c_str()) == 0) return syncDir(dirOf(path), error);
        *error = "cannot rename " + path + " to " + *aside + ": " + errorText(errno);
        return false;
    }
    *error = "no free name for " + path;
    return false;
}

// Writes `text` to the first free prefs.json.damaged-<N>, leaving `path` in place.
bool copyAside(const std::string& path, const std::string& text, std::string* aside,
               std::string* error) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        *aside = asideName(path, n);
        int fd = ::open(aside->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *error = "cannot create " + *aside + ": " + errorText(errno);
            return false;
        }
        bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
        if (!ok) *error = "cannot write " + *aside + ": " + errorText(errno);
        ::close(fd);
        return ok && syncDir(dirOf(path), error);
    }
    *error = "no free name for " + path;
    return false;
}

enum class ReadResult { kMissing, kRead, kFailed };

ReadResult readFile(const std::string& path, std::string* text, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::kMissing;
        *error = errorText(errno);
        return ReadResult::kFailed;
    }
    text->clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errorText(errno);  // EISDIR for a directory in the file's place
            ::close(fd);
            return ReadResult::kFailed;
        }
        if (n == 0) break;
        text->append(buf, size_t(n));
    }
    ::close(fd);
    return ReadResult::kRead;
}

void setAsideDamaged(const std::string& path, const std::string& why) {
    std::string aside, error;
    if (moveAside(path, &aside, &error)) {
        logLine("prefs: " + path + " is unreadable (" + why + "); moved it to " + aside +
                " and started with empty settings");
    } else {
        logLine("prefs: " + path + " is unreadable (" + why + ") and could not be kept aside (" +
                error + "); started with empty settings");
    }
}

// Reads the store file; anything that cannot be loaded is kept aside and logged.
std::map<std::string, std::string> load(const std::string& path) {
    std::map<std::string, std::string> values;
    std::string text, error;
    ReadResult read = readFile(path, &text, &error);
    if (read == ReadResult::kMissing) return values;
    if (read == ReadResult::kFailed) {
        setAsideDamaged(path, error);
        return values;
    }
    // A repeated key loads its last value only, so the file is kept as for a skipped one.
    std::set<std::string> seen;
    std::vector<std::string> repeated;
    auto noteRepeats = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key &&
            !seen.insert(parsed.get<std::string>()).second)
            repeated.push_back(parsed.get<std::string>());
        return true;
    };
    Json doc = Json::parse(text, noteRepeats, false);  // invalid UTF-8 fails here too
    if (doc.is_discarded()) {
        setAsideDamaged(path, "not valid JSON");
        return values;
    }
    if (!doc.is_object()) {
        setAsideDamaged(path, std::string("a JSON ") + doc.type_name() + ", not an object");
        return values;
    }
    bool skipped = false;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
            continue;
        }
        logLine("prefs: " + path + ": skipped key " + quoted(key) + " (a " + value.type_name() +
                ", not a string)");
        skipped = true;
    }
    for (const std::string& key : repeated)
        logLine("prefs: " + path + ": key " + quoted(key) + " is repeated; loaded its last value");
    if (skipped || !repeated.empty()) {
        // The next save drops what was skipped, so keep the original next to it.
        std::string aside;
        if (copyAside(path, text, &aside, &error)) {
            logLine("prefs: kept a copy of " + path + " as " + aside);
        } else {
            logLine("prefs: could not keep a copy of " + path + ": " + error);
        }
    }
    return values;
}

std::string encode(const std::map<std::string, std::string>& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

Prefs::~Prefs() {
    close();
}

bool Prefs::open(const std::string& dataDir) {
    close();
    std::string error;
    if (!ensureDir(dataDir, &error)) {
        logLine("prefs: cannot use data directory " + dataDir + " (" + error +
                "); settings will not be saved");
        return false;
    }
    std::string path = dataDir;
    if (path.back() != '/') path += '/';
    path += "prefs.json";
    std::map<std::string, std::string> loaded = load(path);
    {
        std::lock_guard lock(mutex_);
        values_ = std::move(loaded);
        path_ = path;
        generation_ = attempted_ = saved_ = 0;
        stop_ = false;
    }
    failing_ = false;
    writer_ = std::thread(&Prefs::writerLoop, this);
    return true;
}

void Prefs::close() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        writer_.join();
        writeNow();
    }
    std::lock_guard lock(mutex_);
    values_.clear();
    path_.clear();
    generation_ = attempted_ = saved_ = 0;
    stop_ = false;
}

bool Prefs::isOpen() const {
    std::lock_guard lock(mutex_);
    return !path_.empty();
}

std::string Prefs::filePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Prefs::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void Prefs::setString(const std::string& key, std::string value) {
    if (!isUtf8(key) || !isUtf8(value)) {
        logLine("prefs: key " + quoted(key) +
                " has bytes that are not UTF-8; they are saved as U+FFFD");
    }
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;  // nothing new for the disk
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    changed();
}

void Prefs::deleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) != 0) changed();
}

void Prefs::deleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    changed();
}

bool Prefs::flush() {
    return writeNow();
}

void Prefs::changed() {
    // Only an idle writer needs waking: one already gathering changes writes this one too,
    // and waking it for every save would cost a system call each time.
    bool idle = generation_ == attempted_;
    ++generation_;
    if (idle) wake_.notify_one();
}

void Prefs::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A failed write is not retried on a timer: the next change or flush retries it.
        wake_.wait(lock, [this] { return stop_ || generation_ != attempted_; });
        if (stop_) return;  // close() writes what is left
        wake_.wait_for(lock, kCoalesce, [this] { return stop_; });
        if (stop_) return;
        lock.unlock();
        writeNow();
        lock.lock();
    }
}

// Holding ioMutex_ from snapshot to rename keeps writes in generation order, so an older
// snapshot can never land on top of a newer one.
bool Prefs::writeNow() {
    std::lock_guard io(ioMutex_);
    std::map<std::string, std::string> snapshot;
    std::string path;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (path_.empty()) return false;
        attempted_ = generation_;
        if (saved_ == generation_) return true;
        snapshot = values_;
        path = path_;
        generation = generation_;
    }
    std::string error;
    bool ok = writeFileAtomic(path, encode(snapshot), &error);
    if (ok) {
        std::lock_guard lock(mutex_);
        saved_ = generation;
    }
    reportWrite(ok, error);
    return ok;
}

// One line when saving starts failing and one when it works again, not one per attempt.
void Prefs::reportWrite(bool ok, const std::string& error) {
    if (!ok && !failing_) {
        logLine("prefs: cannot save settings (" + error + "); will retry on the next change");
    } else if (ok && failing_) {
        logLine("prefs: settings saved again");
    }
    failing_ = !ok;
}

Prefs& prefs() {
    static Prefs p;
    return p;
}

}  // namespace eng
