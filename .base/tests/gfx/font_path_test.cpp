/*
 * Checks the search for a font file, which gives the first candidate that is a readable file or an
 * empty string when there is none, and that the path the game settles on can be read on this
 * machine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/font_cache.h"

namespace {

TEST(FontPath, TheFirstReadableCandidateWins) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("mf_font_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string a = (dir / "a.ttc").string(), b = (dir / "b.ttc").string();
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    const std::string missing = (dir / "missing.ttc").string();
    struct Case {
        std::vector<std::string> candidates;
        std::string found;
    };
    const Case cases[] = {
        {{missing, a, b}, a},
        {{"", b, a}, b},
        {{dir.string() + "/", missing}, ""},  // a directory is no font
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::firstReadableFile(c.candidates), c.found);
    fs::remove_all(dir);
}

TEST(FontPath, TheGameFindsItsFontHere) {
    EXPECT_EQ(access(eng::gameFontPath().c_str(), R_OK), 0) << eng::gameFontPath();
}

}  // namespace
