// Scratch files for the targets that go through the store's disk format.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "fuzz_check.h"

namespace fuzz {

// One private directory per process, removed at exit. tmpfs when there is one: every
// store write fsyncs, and on a disk that would bound the run by the disk, not the code.
inline const std::string& scratchRoot() {
    // Leaked on purpose: the exit handler below still needs it after statics are gone.
    static const std::string* root = [] {
        std::string base = "/tmp";
        if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
        if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        std::string tmpl = base + "/mf-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(tmpl.data()) != nullptr, "cannot make a scratch dir in " + base);
        return new std::string(tmpl);
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*root, ec);
        });
        return true;
    }();
    (void)cleanup;
    return *root;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(in.good(), "cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    FUZZ_CHECK(out.good(), "cannot write " + path);
}

inline std::set<std::string> listDir(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace fuzz
