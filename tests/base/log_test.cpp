#include "engine/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/file_text.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("log_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setLogQuiet(true);
        takeLogLines();
    }
    void TearDown() override {
        setLogFile("", nullptr);
        setLogQuiet(false);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, TakeReturnsExactLinesInOrderOnce) {
    logLine("first");
    logLine("  second: with spaces \t");
    logLine("");
    EXPECT_EQ(takeLogLines(), (std::vector<std::string>{"first", "  second: with spaces \t", ""}));
    EXPECT_TRUE(takeLogLines().empty());
    logLine("third");
    EXPECT_EQ(takeLogLines(), std::vector<std::string>{"third"});
}

TEST_F(LogTest, UntakenLinesAreCappedOldestFirst) {
    for (size_t i = 0; i < kMaxCapturedLines + 5; ++i) logLine(std::to_string(i));
    std::vector<std::string> lines = takeLogLines();
    ASSERT_EQ(lines.size(), kMaxCapturedLines);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(kMaxCapturedLines + 4));
}

TEST_F(LogTest, CaptureSeesOnlyItsLifetime) {
    logLine("before");
    LogCapture outer;
    logLine("one");
    {
        LogCapture inner;
        logLine("two");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"two"});
    }
    logLine("three");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(outer.contains("hre"));
    EXPECT_FALSE(outer.contains("before"));
    // A capture does not steal from the driver's queue.
    EXPECT_EQ(takeLogLines().size(), 4u);
}

TEST_F(LogTest, QuietSilencesOnlyStderr) {
    setLogQuiet(false);
    testing::internal::CaptureStderr();
    logLine("loud line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud line\n");

    setLogQuiet(true);
    LogCapture capture;
    testing::internal::CaptureStderr();
    logLine("quiet line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"quiet line"});
}

TEST_F(LogTest, FileAppendsExactLinesUntilCleared) {
    fs::path file = dir_ / "game.log";
    std::ofstream(file) << "earlier run\n";
    std::string error;
    ASSERT_TRUE(setLogFile(file.string(), &error)) << error;
    logLine("a line");
    logLine("another");
    ASSERT_TRUE(setLogFile("", &error));
    logLine("not in the file");
    EXPECT_EQ(mf_test::fileText(file), "earlier run\na line\nanother\n");
}

TEST_F(LogTest, BadFileIsReportedAndKeepsThePreviousOne) {
    fs::path good = dir_ / "good.log";
    std::ofstream(dir_ / "plain") << "x";
    ASSERT_TRUE(setLogFile(good.string(), nullptr));
    std::string error;
    fs::path bad = dir_ / "plain" / "game.log";  // parent is a regular file
    EXPECT_FALSE(setLogFile(bad.string(), &error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    logLine("still here");
    EXPECT_EQ(mf_test::fileText(good), "still here\n");
}

// The game's own log never writes through a link or into a pipe; a file named on the
// command line is opened as named (a link, /dev/stderr).
TEST_F(LogTest, TheGamesOwnLogIsNeverALinkOrPipe) {
    fs::path target = dir_ / "elsewhere.txt";
    fs::path link = dir_ / "link.log";
    fs::path pipe = dir_ / "pipe.log";
    std::ofstream(target) << "";
    fs::create_symlink(target, link);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(setLogFile(link.string(), &error, true));
    EXPECT_NE(error.find("a symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(setLogFile(pipe.string(), &error, true));  // returns at once, no reader
    logLine("nowhere");
    EXPECT_EQ(mf_test::fileText(target), "");
    ASSERT_TRUE(setLogFile(link.string(), &error)) << error;
    logLine("through the named link");
    ASSERT_TRUE(setLogFile("", &error));
    EXPECT_EQ(mf_test::fileText(target), "through the named link\n");
}

TEST_F(LogTest, LinesFromThreadsArriveWholeAndInThreadOrder) {
    constexpr int kThreads = 4, kLines = 500;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                logLine("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (std::thread& th : threads) th.join();
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    int next[kThreads] = {};
    for (const std::string& l : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(l.c_str(), "thread %d line %d", &t, &i), 2) << l;
        ASSERT_TRUE(t >= 0 && t < kThreads) << l;
        EXPECT_EQ(i, next[t]++) << l;
    }
}

}  // namespace
}  // namespace eng
