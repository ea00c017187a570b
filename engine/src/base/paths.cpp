#include "engine/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

bool isDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// XDG base directories must be absolute; a relative value is to be ignored.
std::string xdgDir(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/mergefall";
    return homeDir() + underHome + "/mergefall";
}

}  // namespace

std::string defaultDataDir() {
    return xdgDir("XDG_DATA_HOME", "/.local/share");
}

std::string defaultStateDir() {
    return xdgDir("XDG_STATE_HOME", "/.local/state");
}

bool ensureDir(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& what, const std::string& at, int err) {
        if (error) *error = what + " " + at + ": " + std::strerror(err);
        return false;
    };
    if (path.empty()) {
        if (error) *error = "empty directory path";
        return false;
    }
    // Create each prefix in turn; one that exists must be a directory.
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        if (!prefix.empty() && prefix.back() != '/') {
            // An existing directory is fine even when mkdir reports EACCES for it
            // (sandboxed parents on phones do).
            if (mkdir(prefix.c_str(), 0755) != 0) {
                int err = errno;
                if (!isDir(prefix)) {
                    return fail("cannot create directory", prefix, err == EEXIST ? ENOTDIR : err);
                }
            }
        }
        if (pos == std::string::npos) break;
    }
    return true;
}

int openOwnFile(const std::string& path, int flags, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot open " + path + ": " + why;
        return -1;
    };
    // O_NONBLOCK: opening a pipe waits for its other end, a device may wait for anything.
    int fd = ::open(path.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0644);
    if (fd < 0) {
        int err = errno;
        // O_NOFOLLOW reports a link as ELOOP; say what it is.
        struct stat st;
        if (err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return fail("a symbolic link");
        return fail(std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode)                          ? "a directory"
                    : S_ISFIFO(st.st_mode)                       ? "a pipe"
                    : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                 : "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace eng
