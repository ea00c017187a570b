/*
 * Drives the process-wide log through its public calls and compares what each destination
 * received. A logged line goes to a queue that takeLogLines() drains, to the LogCapture objects
 * alive at that moment, to stderr unless quiet is set, and to one optional file picked with
 * setLogFile(); a trace takes the same path except for stderr. Because that state outlives a
 * single test, the fixture resets it around each one. The later tests cover the file's options:
 * time column, size cap, earlier lines and refusing anything but a regular file.
 */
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

// Gives each test a scratch directory and a log with an empty queue, and puts quiet mode and the
// log file back afterwards, since both are global and would otherwise carry over into the next
// test.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir_ = fs::path(testing::TempDir()) / ("log_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setLogQuiet(true);
        // Drops lines left in the queue by whatever ran before in this process, so the exact
        // counts below hold.
        takeLogLines();
    }
    void TearDown() override {
        // The file is let go before its directory is deleted, so no later line goes to a path
        // under dir_.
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
    // Leading blanks, a trailing tab and an empty line all have to survive: the queue holds the
    // text as logged, without trimming or skipping.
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
        // Captures nest: while both are alive each gets its own copy of "two", and the end of the
        // inner one leaves the outer one recording.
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
    // The fixture turned quiet on, so it has to be undone before the loud half. Stderr capture
    // must start before the line is logged, and reading the captured text also ends the capture,
    // which is why it is started again for the quiet half.
    setLogQuiet(false);
    testing::internal::CaptureStderr();
    logLine("loud line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud line\n");

    setLogQuiet(true);
    LogCapture capture;
    testing::internal::CaptureStderr();
    logLine("quiet line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Quiet mode cuts off the terminal alone; a capture still gets the line.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"quiet line"});
}

TEST_F(LogTest, FileAppendsExactLinesUntilCleared) {
    fs::path file = dir_ / "game.log";
    // Text already in the file must stay, which shows that the log opens for appending and does
    // not truncate.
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
    // A path that runs through a regular file cannot be opened by anyone, root included, so the
    // failure does not depend on permissions.
    fs::path bad = dir_ / "plain" / "game.log";  // parent is a regular file
    EXPECT_FALSE(setLogFile(bad.string(), &error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    logLine("still here");
    // The file is read while it is still the current log, so a line has to reach it at logLine()
    // and not wait in a buffer until the file is closed.
    EXPECT_EQ(mf_test::fileText(good), "still here\n");
}

// A trace is for the file: a player at a terminal sees only the game's own messages.
TEST_F(LogTest, TracesReachTheFileAndCapturesButNotStderr) {
    fs::path file = dir_ / "game.log";
    ASSERT_TRUE(setLogFile(file.string(), nullptr));
    setLogQuiet(false);
    LogCapture capture;
    testing::internal::CaptureStderr();
    traceLine("-------nativebridge--------->>IsEnglish");
    traceLine("纪录插页关闭时间0");
    logLine("prefs: a message");
    // The two traces are missing here, while the file, the capture and the queue below hold all
    // three lines in the order they were logged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prefs: a message\n");
    EXPECT_EQ(mf_test::fileText(file),
              "-------nativebridge--------->>IsEnglish\n纪录插页关闭时间0\nprefs: a message\n");
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(takeLogLines().size(), 3u);
}

TEST_F(LogTest, ATimedFileStartsEachLineWithTheTimeAndKeepsTheRestExact) {
    fs::path file = dir_ / "game.log";
    ASSERT_TRUE(setLogFile(file.string(), nullptr, {.timed = true}));
    logLine("a line");
    traceLine(" spaced ");
    // Created after the first two lines, so it holds "x" alone, and without the time that the file
    // puts in front.
    LogCapture capture;
    logLine("x");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"x"}) << "captures have no time";
    std::istringstream in(mf_test::fileText(file));
    std::vector<std::string> rest;
    // The time cannot be predicted, so each line is checked for its shape: nine fields must parse,
    // from the year to the zone's digits. What follows the time column is then collected and
    // compared exactly.
    for (std::string l; std::getline(in, l);) {
        ASSERT_GE(l.size(), kTimeColumn) << l;
        int y, mo, d, h, mi, sec, ms;
        char sign;
        unsigned zone;
        ASSERT_EQ(std::sscanf(l.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d %c%4u", &y, &mo, &d, &h, &mi,
                              &sec, &ms, &sign, &zone),
                  9)
            << l;
        EXPECT_GE(y, 2024) << l;
        EXPECT_TRUE(sign == '+' || sign == '-') << l;
        // kTimeColumn counts the blank that ends the time. Cutting there leaves the logged text's
        // own leading blank in place, as " spaced " needs.
        EXPECT_EQ(l[kTimeColumn - 1], ' ') << l;
        rest.push_back(l.substr(kTimeColumn));
    }
    EXPECT_EQ(rest, (std::vector<std::string>{"a line", " spaced ", "x"}));
}

// The cap keeps the newest lines and exactly one predecessor, however long the run.
TEST_F(LogTest, AFullFileMovesAsideOnceAndANewOneStarts) {
    fs::path file = dir_ / "game.log";
    std::ofstream(file) << std::string(50, 'o') << "\n";  // an earlier run's 51 bytes count
    std::ofstream(file.string() + ".1") << "the oldest\n";
    ASSERT_TRUE(setLogFile(file.string(), nullptr, {.maxBytes = 100}));
    // Behind the 51 old bytes at most five lines fit (96 bytes), and a fresh file takes at most
    // eleven (99). Thirty lines therefore force at least two moves, so the second has to replace
    // the ".1" file made by the first.
    for (int i = 0; i < 30; ++i) logLine("line " + std::to_string(100 + i));  // 9 bytes each
    const std::string now = mf_test::fileText(file),
                      before = mf_test::fileText(file.string() + ".1");
    EXPECT_LE(now.size(), 100u);
    EXPECT_LE(before.size(), 100u);
    EXPECT_EQ(now.substr(now.size() - 9), "line 129\n");
    // Whole lines only, and nothing lost between the two files.
    EXPECT_EQ(before.substr(before.size() - 9).substr(0, 5), "line ");
    // The older file ends in three digits and a newline, so the last four characters hold its
    // final number. The new file must begin with the next number; a gap or a repeat would mean a
    // line was lost or written twice at the move.
    const int lastBefore = std::stoi(before.substr(before.size() - 4, 3));
    EXPECT_EQ(now.substr(0, 9), "line " + std::to_string(lastBefore + 1) + "\n");
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    EXPECT_EQ(before.find("the oldest"), std::string::npos);
}

// The window opens its log once it knows whose log it is: what came before still lands.
TEST_F(LogTest, ALateFileTakesTheEarlierLinesOnlyWhenAsked) {
    // Opening and clearing a file first shows that what counts is having no file at the moment of
    // the call, not never having had one.
    ASSERT_TRUE(setLogFile((dir_ / "earlier.log").string(), nullptr));
    ASSERT_TRUE(setLogFile("", nullptr));
    logLine("before any file");
    fs::path file = dir_ / "game.log";
    ASSERT_TRUE(setLogFile(file.string(), nullptr, {.timed = true, .earlierLines = true}));
    logLine("after");
    std::string text = mf_test::fileText(file);
    ASSERT_NE(text.find("before any file\n"), std::string::npos) << text;
    EXPECT_LT(text.find("before any file\n"), text.find("after\n"));
    // The first match is the blank that closes the time column, at index kTimeColumn - 1 of the
    // whole text, so the earlier line is also the very first in the file.
    EXPECT_EQ(text.find(" before any file"), kTimeColumn - 1) << "its own time column";
    // Only a file set while there was none takes them.
    fs::path other = dir_ / "other.log";
    // game.log is still the current file here, so the option brings nothing over and other.log
    // starts with "later".
    ASSERT_TRUE(setLogFile(other.string(), nullptr, {.earlierLines = true}));
    logLine("later");
    EXPECT_EQ(mf_test::fileText(other), "later\n");
}

// The game's own log never writes through a link or into a pipe; a file named on the
// command line is opened as named (a link, /dev/stderr).
TEST_F(LogTest, TheGamesOwnLogIsNeverALinkOrPipe) {
    fs::path target = dir_ / "elsewhere.txt";
    fs::path link = dir_ / "link.log";
    fs::path pipe = dir_ / "pipe.log";
    std::ofstream(target) << "";
    fs::create_symlink(target, link);
    // Opening a pipe for writing normally waits until somebody reads from it. Nobody does here, so
    // a log that opened it the plain way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(setLogFile(link.string(), &error, {.ownFile = true}));
    EXPECT_NE(error.find("a symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(
        setLogFile(pipe.string(), &error, {.ownFile = true}));  // returns at once, no reader
    // Neither refused path may have become the log, so this line must not turn up behind the link.
    logLine("nowhere");
    EXPECT_EQ(mf_test::fileText(target), "");
    // Without ownFile the same link is followed, and the text lands in its target.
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
        // The thread number is captured by value, because the loop goes on changing t while the
        // threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                logLine("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    // All writers are joined before the capture is read, so the count of 4 * 500 lines is final.
    for (std::thread& th : threads) th.join();
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    // Holds the next line number expected from each thread. Threads may interleave freely, but
    // within one thread the numbers must run 0, 1, 2 and so on without a gap.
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
