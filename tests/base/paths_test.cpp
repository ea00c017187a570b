/*
 * Checks where the game keeps its files and how it creates and opens them. The first test sets
 * environment variables and compares the default data and state directories with fixed strings.
 * The others work in a scratch directory: ensureDir() has to create missing levels and refuse a
 * file in the way, and openOwnFile() has to open regular files and nothing else. Failures are
 * expected to come back as a false or -1 result with a message in the error string.
 */
#include "engine/paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Each row gives both XDG variables the same value, so one input checks both functions. An
// absolute value is used as the base; an unset or relative one falls back to the usual place under
// HOME, which differs for data and state.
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
    // HOME is pinned so that the expected paths can be written out as literals.
    ASSERT_EQ(setenv("HOME", "/home/player", 1), 0);
    for (const Case& c : cases) {
        for (const char* var : {"XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            if (c.xdg) {
                setenv(var, c.xdg, 1);
            } else {
                unsetenv(var);
            }
        }
        EXPECT_EQ(defaultDataDir(), c.data) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(defaultStateDir(), c.state) << (c.xdg ? c.xdg : "(unset)");
    }
}

// Gives each test an empty directory named after the process id and removes it with all its
// contents afterwards.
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
    // The directory exists by now; a trailing slash, or a doubled one as in the next call, must
    // not turn success into an error.
    EXPECT_TRUE(ensureDir(deep.string() + "/", &error)) << error;
    EXPECT_TRUE(ensureDir((root_ / "a//b").string(), &error)) << error;
}

TEST_F(EnsureDirTest, RefusesAFileInThePath) {
    std::ofstream(root_ / "file") << "x";
    // Covers the file itself, a path that leads through it, and a path that names nothing.
    const std::string paths[] = {(root_ / "file").string(), (root_ / "file" / "sub").string(), ""};
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_FALSE(ensureDir(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

// A file the game keeps beside its save: anything but a regular file in its place is
// refused at once (no waiting on a pipe, no writing through a link), and left as it was.
TEST_F(EnsureDirTest, OwnFilesOpenOnlyAsRegularFiles) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        const char* why;
    };
    const fs::path other = root_ / "other.txt";
    const Case cases[] = {
        {"a link to another file",
         [&](const fs::path& f) {
             std::ofstream(other) << "other\n";
             fs::create_symlink(other, f);
             return true;
         },
         "a symbolic link"},
        {"a dangling link",
         [&](const fs::path& f) {
             // An open that creates files would follow this link and make "nowhere"; the check
             // further down shows that it did not appear.
             fs::create_symlink(root_ / "nowhere", f);
             return true;
         },
         "a symbolic link"},
        {"a link to a device",
         [](const fs::path& f) {
             fs::create_symlink("/dev/null", f);
             return true;
         },
         "a symbolic link"},
        {"a pipe", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0644) == 0; }, ""},
        {"a directory", [](const fs::path& f) { return fs::create_directory(f); }, ""},
        {"a device",
         [](const fs::path& f) { return ::mknod(f.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
         "a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path f = root_ / "own.file";
        // Removes the object left by the previous case. For a link this deletes the link itself,
        // never its target.
        fs::remove_all(f);
        fs::remove(other);
        if (!c.make(f)) continue;  // no device nodes in this sandbox
        // Looks at the entry itself without following a link, so the comparison after the attempts
        // notices a link or pipe that was replaced by a file.
        const auto kind = fs::symlink_status(f).type();
        // A pipe with a reader: an open for writing would succeed at once.
        int reader =
            fs::is_fifo(fs::symlink_status(f)) ? ::open(f.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        // With a reader waiting, both modes could open the pipe, so the refusal has to come from
        // looking at the kind of file and not from a failing open.
        for (int flags : {O_WRONLY | O_APPEND, O_RDWR}) {
            std::string error;
            int fd = openOwnFile(f.string(), flags, &error);
            EXPECT_EQ(fd, -1);
            if (fd >= 0) ::close(fd);
            EXPECT_NE(error.find(f.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
        EXPECT_EQ(fs::symlink_status(f).type(), kind);
        EXPECT_FALSE(fs::exists(root_ / "nowhere"));
        // The target exists in the first case alone. Six bytes is "other\n" unchanged, so the file
        // was neither truncated nor appended to.
        if (fs::exists(other)) {
            EXPECT_EQ(fs::file_size(other), 6u);
        }
        if (reader >= 0) {
            char b;
            // Zero means end of file: no data and no writer. A descriptor left open on the writing
            // side would make this non-blocking read return -1 instead.
            EXPECT_EQ(::read(reader, &b, 1), 0) << "nothing was written into the pipe";
            ::close(reader);
        }
    }
    // A regular file, new or old, opens for appending.
    std::string error;
    const fs::path f = root_ / "plain.log";
    // The first round creates the file and the second finds it there. Two bytes are appended each
    // time, hence the size of 4 at the end.
    for (int round = 0; round < 2; ++round) {
        int fd = openOwnFile(f.string(), O_WRONLY | O_APPEND, &error);
        ASSERT_GE(fd, 0) << error;
        EXPECT_EQ(::write(fd, "x\n", 2), 2);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking again";
        // The descriptor must close on exec, so that a program started by the game does not
        // inherit it.
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        ::close(fd);
    }
    EXPECT_EQ(fs::file_size(f), 4u);
}

}  // namespace
}  // namespace eng
