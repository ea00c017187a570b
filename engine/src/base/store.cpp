#include "engine/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

using Json = nlohmann::json;

// Long enough to fold a burst of changes into one write, well inside the one second
// promised for a change to reach the disk.
constexpr auto kCoalesce = std::chrono::milliseconds(250);
constexpr int kMaxAsideNames = 100000;
// The store holds a few kilobytes; anything much larger is not a store file, and reading
// it whole (a link to an endless device, say) must not exhaust memory.
constexpr off_t kMaxFileBytes = 8 << 20;
// Temporary files are prefs.json.tmp-XXXXXX, unique per write.
constexpr const char* kTempInfix = ".tmp-";

std::string errorText(int err) {
    return std::strerror(err);
}

// A key or value as a JSON string literal: quoted, control characters escaped, so
// crafted file contents cannot break a log line.
std::string quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Length of the UTF-8 sequence at p (a byte 0x80 or above), or 0 when it is not one.
int utf8Length(const unsigned char* p, const unsigned char* end) {
    unsigned c = *p;
    int more;
    unsigned cp, min;
    if ((c & 0xE0) == 0xC0) {
        more = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (end - p - 1 < more) return 0;
    for (int i = 1; i <= more; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return more + 1;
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
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int n = utf8Length(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// `s` with every byte that is not part of a UTF-8 sequence replaced by `mark`.
std::string markBadBytes(const std::string& s, const std::string& mark) {
    std::string out;
    out.reserve(s.size() + 16);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        int n = *p < 0x80 ? 1 : utf8Length(p, end);
        if (n == 0) {
            out += mark;
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), size_t(n));
        p += n;
    }
    return out;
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

// The page keeps the data dir in the browser's storage: it copies what changed there
// (the store, a copy kept aside) and owns the lock that lets one tab of the game save.
#ifdef __EMSCRIPTEN__
// False when the page could not keep the store's file (storage full or switched off).
// clang-format off
EM_JS(int, storeFileChanged, (const char* path), {
    return !Module.mfStoreChanged || Module.mfStoreChanged(UTF8ToString(path)) ? 1 : 0;
});
// clang-format on
// clang-format off
EM_JS(int, storeHeldElsewhere, (), { return Module.mfStoreHeldElsewhere ? 1 : 0; });
// clang-format on
#else
bool storeFileChanged(const char*) {
    return true;
}
#endif

// tmp, fsync, rename, fsync dir: a crash at any point leaves the old or the new file.
// The temporary file is created afresh under a name of its own (exclusively, so never
// through a link someone left in its place) and only then renamed over the store.
bool writeFileAtomic(const std::string& path, const std::string& text, std::string* error) {
    std::string pattern = path + kTempInfix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    std::string tmp(name.data());
    if (fd < 0) {
        *error = "cannot create " + pattern + ": " + errorText(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, text);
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
    if (!syncDir(dirOf(path), error)) return false;
    if (!storeFileChanged(path.c_str())) {
        *error = "the browser did not store " + path;
        return false;
    }
    return true;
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

// Damaged: something that is no store file (not a regular file, or far too large);
// Unreadable: a file the game may not or cannot read, which is no reason to replace it.
enum class ReadResult { Missing, Read, Damaged, Unreadable };

std::string kindOfNode(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

ReadResult readFile(const std::string& path, std::string* text, std::string* why) {
    // stat() looks through a link without opening what it names: a pipe would block the
    // start, and a device may do anything when opened.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        struct stat link;
        if (err == ENOENT) return ReadResult::Missing;  // a dangling link too
        *why = errorText(err);
        return err == ELOOP && ::lstat(path.c_str(), &link) == 0 ? ReadResult::Damaged
                                                                 : ReadResult::Unreadable;
    }
    auto tooBig = [&] {
        *why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return ReadResult::Damaged;
    };
    if (!S_ISREG(st.st_mode)) return *why = kindOfNode(st.st_mode), ReadResult::Damaged;
    if (st.st_size > kMaxFileBytes) return tooBig();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        *why = errorText(errno);
        return ReadResult::Unreadable;
    }
    // The name may have been replaced between the look and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = kindOfNode(st.st_mode);
        ::close(fd);
        return ReadResult::Damaged;
    }
    text->clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = errorText(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        text->append(buf, size_t(n));
        if (off_t(text->size()) > kMaxFileBytes) {
            ::close(fd);
            return tooBig();
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

void setAsideDamaged(const std::string& path, const std::string& why) {
    std::string aside, error;
    bool moved = moveAside(path, &aside, &error);
    storeFileChanged(path.c_str());
    if (moved) {
        logLine("prefs: " + path + " is unreadable (" + why + "); moved it to " + aside +
                " and started with empty settings");
    } else {
        logLine("prefs: " + path + " is unreadable (" + why + ") and could not be kept aside (" +
                error + "); started with empty settings");
    }
}

Json parseNotingRepeats(const std::string& text, std::vector<std::string>& repeated) {
    std::set<std::string> seen;
    auto noteRepeats = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key &&
            !seen.insert(parsed.get<std::string>()).second)
            repeated.push_back(parsed.get<std::string>());
        return true;
    };
    return Json::parse(text, noteRepeats, false);  // invalid UTF-8 fails here too
}

bool holdsMark(const std::string& s, const std::string& mark) {
    return s.find(mark) != std::string::npos;
}

// Whether `s` writes the code point `cp` as a JSON escape, in any case.
bool escapes(const std::string& s, unsigned cp) {
    for (size_t at = s.find("\\u"); at != std::string::npos; at = s.find("\\u", at + 1)) {
        if (at + 6 > s.size()) break;
        char* end = nullptr;
        std::string hex = s.substr(at + 2, 4);
        if (std::strtoul(hex.c_str(), &end, 16) == cp && end == hex.c_str() + 4) return true;
    }
    return false;
}

// What stands in for bytes that are not UTF-8 while finding the members that hold them:
// a noncharacter, which no text the game saves contains, and the first one the file holds
// neither as such nor as an escape, so a member that does hold one is not taken for bad.
// Empty when the file holds them all.
std::string badBytesMark(const std::string& text) {
    std::vector<unsigned> candidates{0xFFFF, 0xFFFE};
    for (unsigned cp = 0xFDD0; cp <= 0xFDEF; ++cp) candidates.push_back(cp);
    for (unsigned cp : candidates) {
        const std::string mark{char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                               char(0x80 | (cp & 0x3F))};
        if (!holdsMark(text, mark) && !escapes(text, cp)) return mark;
    }
    return {};
}

// Reads the store file; anything that cannot be loaded is logged and, when `mayChange`,
// kept aside. A file that cannot be read at all stays as it is, and `unreadable` says why.
std::map<std::string, std::string> load(const std::string& path, bool mayChange,
                                        std::string* unreadable) {
    std::map<std::string, std::string> values;
    std::string text, error;
    auto damaged = [&](const std::string& why) {
        if (mayChange)
            setAsideDamaged(path, why);
        else
            logLine("prefs: " + path + " is unreadable (" + why + "); started with empty settings");
        return values;
    };
    ReadResult read = readFile(path, &text, &error);
    if (read == ReadResult::Missing) return values;
    if (read == ReadResult::Unreadable) {
        *unreadable = "cannot read " + path + " (" + error + ")";
        return values;
    }
    if (read == ReadResult::Damaged) return damaged(error);
    // A repeated key loads its last value only, so the file is kept as for a skipped one.
    std::vector<std::string> repeated;
    Json doc = parseNotingRepeats(text, repeated);
    // Bytes that are not UTF-8 spoil only the members that hold them.
    std::string mark;
    if (doc.is_discarded() && !isUtf8(text)) mark = badBytesMark(text);
    const bool marked = !mark.empty();
    if (marked) {
        repeated.clear();
        doc = parseNotingRepeats(markBadBytes(text, mark), repeated);
    }
    if (doc.is_discarded()) return damaged("not valid JSON");
    if (!doc.is_object())
        return damaged(std::string("a JSON ") + doc.type_name() + ", not an object");
    bool skipped = false;
    for (auto& [key, value] : doc.items()) {
        if (marked && (holdsMark(key, mark) ||
                       (value.is_string() && holdsMark(value.get<std::string>(), mark)))) {
            logLine("prefs: " + path + ": skipped key " +
                    quoted(holdsMark(key, mark) ? std::string("(not UTF-8)") : key) +
                    " (its text is not UTF-8)");
            skipped = true;
            continue;
        }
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
    if ((skipped || !repeated.empty()) && mayChange) {
        // The next save drops what was skipped, so keep the original next to it.
        std::string aside;
        bool copied = copyAside(path, text, &aside, &error);
        storeFileChanged(path.c_str());
        if (copied) {
            logLine("prefs: kept a copy of " + path + " as " + aside);
        } else {
            logLine("prefs: could not keep a copy of " + path + ": " + error);
        }
    }
    return values;
}

// Temporary files a killed run left behind (older runs used prefs.json.tmp); only the
// store's owner may remove them. unlink() removes a link itself, never what it names.
void removeStaleTemps(const std::string& dir, const std::string& path) {
    std::string old = path.substr(path.rfind('/') + 1) + ".tmp";
    std::string prefix = path.substr(path.rfind('/') + 1) + kTempInfix;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == old || name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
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
        std::lock_guard lock(mutex_);
        notSaving_ = "cannot use " + dataDir + " (" + error + ")";
        return false;
    }
    std::string dir = dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string path = (dir == "/" ? "" : dir) + "/prefs.json";
    // One game per data dir: a second one would write over the first one's saves.
    std::string notSaving;
    std::string lockPath = path + ".lock";
    // A lock that cannot be taken (a link, directory or device in its place, a read-only
    // dir) is no lock: saving without it could overwrite another game's progress.
    lockFd_ = openOwnFile(lockPath, O_RDWR, &error);
    if (lockFd_ < 0) {
        notSaving = "cannot lock " + dataDir + " (" + error + ")";
    } else if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        notSaving = err == EWOULDBLOCK ? "another game is using " + dataDir
                                       : "cannot lock " + lockPath + ": " + errorText(err);
        ::close(lockFd_);
        lockFd_ = -1;
    }
#ifdef __EMSCRIPTEN__
    if (notSaving.empty() && storeHeldElsewhere()) notSaving = "the game is open in another tab";
#endif
    if (notSaving.empty()) removeStaleTemps(dir, path);
    std::string unreadable;
    std::map<std::string, std::string> loaded = load(path, notSaving.empty(), &unreadable);
    if (notSaving.empty()) notSaving = unreadable;
    if (!notSaving.empty())
        logLine("prefs: " + notSaving + "; this run will not save settings, and " + path +
                " stays as it is");
    {
        std::lock_guard lock(mutex_);
        values_ = std::move(loaded);
        path_ = path;
        notSaving_ = notSaving;
        generation_ = attempted_ = saved_ = 0;
        stop_ = false;
    }
    failing_ = false;
#ifndef __EMSCRIPTEN__
    if (notSaving.empty()) writer_ = std::thread(&Prefs::writerLoop, this);
#endif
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
#ifdef __EMSCRIPTEN__
    writeNow();  // a no-op once written; the page has no writer thread
#endif
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
    lockFd_ = -1;
    std::lock_guard lock(mutex_);
    values_.clear();
    path_.clear();
    notSaving_.clear();
    generation_ = attempted_ = saved_ = 0;
    stop_ = false;
}

bool Prefs::isOpen() const {
    std::lock_guard lock(mutex_);
    return !path_.empty();
}

bool Prefs::saves() const {
    std::lock_guard lock(mutex_);
    return !path_.empty() && notSaving_.empty();
}

std::string Prefs::whyNotSaving() const {
    std::lock_guard lock(mutex_);
    return path_.empty() && notSaving_.empty() ? "the store is not open" : notSaving_;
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
    {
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
    writeInline();
}

void Prefs::deleteKey(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (values_.erase(key) == 0) return;
        changed();
    }
    writeInline();
}

void Prefs::deleteAll() {
    {
        std::lock_guard lock(mutex_);
        if (values_.empty()) return;
        values_.clear();
        changed();
    }
    writeInline();
}

// Without a writer thread (the page) every change is written whole at once: the browser
// may end a hidden page without another word.
void Prefs::writeInline() {
#ifdef __EMSCRIPTEN__
    writeNow();
#endif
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
        if (path_.empty() || !notSaving_.empty()) return false;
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
