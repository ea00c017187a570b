/*
 * Checks where the game keeps its data and state by default, and that a directory can be created
 * on demand. The first part steers the lookup through environment variables alone, the second
 * works on real directories under a temporary root.
 */
#include "engine/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(Paths, DefaultDirsFollowXdg) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* data;
        const char* state;
    };
    const Case cases[] = {
        {"/xdg/dir", "/xdg/dir/mergefall", "/xdg/dir/mergefall"},
        {nullptr, "/home/player/.local/share/mergefall", "/home/player/.local/state/mergefall"},
        {"", "/home/player/.local/share/mergefall", "/home/player/.local/state/mergefall"},
        // Invalid per XDG.
        {"relative/dir", "/home/player/.local/share/mergefall",
         "/home/player/.local/state/mergefall"},
    };
    // A fixed home makes the fallback paths the same whoever runs the test; the 1 overwrites an
    // existing value.
    ASSERT_EQ(setenv("HOME", "/home/player", 1), 0);
    for (const Case& c : cases) {
        // Both variables get the same value, so the two results differ just where the fallback
        // applies.
        for (const char* var : {"XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            if (c.xdg) {
                setenv(var, c.xdg, 1);
            } else {
                unsetenv(var);
            }
        }
        // Streaming a null char pointer is undefined, hence the substitute text.
        EXPECT_EQ(defaultDataDir(), c.data) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(defaultStateDir(), c.state) << (c.xdg ? c.xdg : "(unset)");
    }
}

class EnsureDirTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("paths_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(EnsureDirTest, CreatesNestedAndAcceptsExisting) {
    fs::path deep = root_ / "a" / "b" / "c";
    std::string error;
    ASSERT_TRUE(ensureDir(deep.string(), &error)) << error;
    EXPECT_TRUE(fs::is_directory(deep));
    // A trailing or doubled slash still names an existing directory, which counts as success.
    EXPECT_TRUE(ensureDir(deep.string() + "/", &error)) << error;
    EXPECT_TRUE(ensureDir((root_ / "a//b").string(), &error)) << error;
}

TEST_F(EnsureDirTest, RefusesAFileInThePath) {
    std::ofstream(root_ / "file") << "x";
    // The path itself is a file, a parent is a file, and the path is empty.
    const std::string paths[] = {(root_ / "file").string(), (root_ / "file" / "sub").string(), ""};
    for (const std::string& path : paths) {
        // Fresh for each path, so a message from the previous one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(ensureDir(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

}  // namespace
}  // namespace eng
