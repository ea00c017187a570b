#include "engine/paths.h"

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

}  // namespace eng
