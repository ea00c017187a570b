// The executable as a newcomer, CI and bug reports use it: flags, scripts, dumps.
#include "app/driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/options.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run of the program. The code stays -1 when the process did not exit by
// itself, for example when a signal ended it, so it matches none of the expected exit codes.
struct Result {
    int code = -1;
    std::string err;
};

// A fresh directory per test, removed afterwards.
class AppTest : public ::testing::Test {
protected:
    // The test name and process id keep test processes running side by side out of each other's
    // files. The first remove_all clears what an earlier process with the same id may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("mf_app_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Does not create parent directories, so a test writing to "data/prefs.json" must create
    // "data" first.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so tests that need content check for
    // it separately.
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // `env`: "NAME=value ..." set for the run.
    Result exec(const std::string& args, const std::string& env = "") const {
        std::string errFile = path("stderr.txt");
        // The shell runs this line: env becomes assignments in front of the program, and args is
        // split at spaces. Standard output is dropped, and the stderr file is overwritten by the
        // next run.
        std::string cmd = env + " " + MF_BINARY + " " + args + " 2>" + errFile + " >/dev/null";
        Result r;
        int st = std::system(cmd.c_str());
        // system() returns a wait status, not the exit code, so it has to be unpacked first.
        r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = read(errFile);
        return r;
    }
    // Every call rewrites the same script file. Calls that keep the default data dir within one
    // test also play on the same saved game, so a test that needs a fresh start must name another
    // one.
    Result script(const std::string& text, const std::string& data = "data") const {
        write("s.script", text);
        return exec("--headless --quiet --script " + path("s.script") + " --data-dir " +
                    path(data));
    }

    fs::path dir_;
};

}  // namespace

// Covers unknown flags, missing values, and values of the wrong form or out of range. Each must
// give exit code 2 and a message carrying the program's name, while --help and --version count as
// success.
TEST_F(AppTest, BadFlagsExitWithTwo) {
    for (const char* args : {"--bogus", "--frames", "--frames -3", "--screen 10x10", "--lang fr",
                             "--host web", "--seed abc", "--write-icon 48", "--write-icon 0 i.png",
                             "--safe-area 88", "--safe-area -1,0", "--safe-area 1,x"}) {
        Result r = exec(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.err.find("mergefall:"), std::string::npos) << args;
    }
    EXPECT_EQ(exec("--help").code, 0);
    EXPECT_EQ(exec("--version").code, 0);
}

// A player starting the window from the menu passes no flags: the log must still land
// where the desktop keeps such files, and a second start must not wipe the first's.
TEST_F(AppTest, AWindowLogsToTheStateDirKeepingThePreviousRun) {
    // SDL's dummy drivers let the windowed mode run without a display or sound device, and the XDG
    // variables keep its log and save inside the test directory.
    const std::string env = "XDG_STATE_HOME=" + path("state") + " XDG_DATA_HOME=" + path("data") +
                            " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    const std::string log = path("state/mergefall/mergefall.log");
    Result r = exec("--quiet --frames 3", env);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(log)) << r.err;
    // The first run finds no older log to move, so the ".1" file may appear only after the second.
    EXPECT_FALSE(fs::exists(log + ".1"));
    ASSERT_EQ(exec("--quiet --frames 3", env).code, 0);
    EXPECT_TRUE(fs::exists(log + ".1"));
    EXPECT_NE(read(log).find("gfx: window renderer"), std::string::npos) << read(log);
    // --log wins, and headless runs write no log unless asked.
    fs::remove_all(path("state"));
    // The state directory was just removed, so a log found there afterwards could only come from
    // one of the next two runs.
    ASSERT_EQ(exec("--quiet --frames 3 --log " + path("own.log"), env).code, 0);
    ASSERT_EQ(exec("--quiet --headless --frames 3 --data-dir " + path("data"), env).code, 0);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_NE(read(path("own.log")).find("gfx: window renderer"), std::string::npos);
}

// The state dir's log belongs to the game that holds the saved game's lock: a start
// while that game runs must not move the log it is writing, and writes its own.
TEST_F(AppTest, OnlyTheLockHolderMovesTheWindowLog) {
    const std::string env = "XDG_STATE_HOME=" + path("state") + " XDG_DATA_HOME=" + path("xdg") +
                            " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    const std::string dir = path("state/mergefall"), log = dir + "/mergefall.log";
    fs::create_directories(dir);
    fs::create_directories(path("xdg/mergefall"));
    write("state/mergefall/mergefall.log", "the running game's line\n");
    // No --data-dir is passed below, so the game looks for its lock under XDG_DATA_HOME, which is
    // where the test has to take it.
    int lock = ::open(path("xdg/mergefall/prefs.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    // An flock belongs to the open file description. The game opens the lock file anew and so
    // conflicts with this lock, although it is a child of the test process.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ASSERT_EQ(exec("--quiet --frames 3", env).code, 0);
    ::close(lock);
    EXPECT_EQ(read(log), "the running game's line\n");
    EXPECT_FALSE(fs::exists(log + ".1"));
    // The run's own log is found by its "mergefall-" prefix; rfind with position 0 is a
    // starts-with test. The shared mergefall.log has a dot in that place and does not match.
    std::string own;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("mergefall-", 0) == 0) own = e.path().string();
    ASSERT_FALSE(own.empty()) << "a log of its own";
    EXPECT_NE(read(own).find("another game keeps"), std::string::npos) << read(own);
    EXPECT_NE(read(own).find("will not save"), std::string::npos) << "start-up lines too";

    // The holder moves the run before aside and clears the ended run's own log.
    ASSERT_EQ(exec("--quiet --frames 3", env).code, 0);
    // An exact comparison: the old log must be moved whole, with nothing added by the run that was
    // locked out.
    EXPECT_EQ(read(log + ".1"), "the running game's line\n");
    EXPECT_FALSE(fs::exists(own));
    // Every line after its local time: "YYYY-MM-DD hh:mm:ss.mmm +zzzz ".
    std::istringstream lines(read(log));
    std::string seedLine;
    for (std::string l; std::getline(lines, l);) {
        // The stamp is 10 characters of date, a space, 12 of time, a space and 5 of zone, 29 in
        // all. Index 29 is therefore the space after it, and the message starts at index 30.
        ASSERT_GT(l.size(), 30u) << l;
        EXPECT_EQ(l[4], '-') << l;
        EXPECT_EQ(l[19], '.') << l;
        EXPECT_EQ(l[29], ' ') << l;
        if (l.find("from the clock") != std::string::npos) seedLine = l.substr(30);
    }
    // Each launch plays a new game, and says which.
    ASSERT_EQ(seedLine.rfind("seed ", 0), 0u) << read(log);
    ASSERT_EQ(exec("--quiet --frames 3", env).code, 0);
    // The message is compared without its time stamp; with the stamp the lines would differ even
    // if both runs had used the same seed.
    EXPECT_EQ(read(log).find(seedLine), std::string::npos) << seedLine;
    // A seed given by flag must not be announced as taken from the clock.
    ASSERT_EQ(exec("--quiet --frames 3 --seed 42", env).code, 0);
    EXPECT_EQ(read(log).find("from the clock"), std::string::npos);
}

TEST_F(AppTest, TheIconIsPaintedAtTheAskedSize) {
    for (int size : {16, 48}) {
        const std::string file = path("icon" + std::to_string(size) + ".png");
        ASSERT_EQ(exec("--write-icon " + std::to_string(size) + " " + file).code, 0);
        // PNG: width and height are big-endian words at bytes 16 and 20.
        std::string png = read(file);
        // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come before the
        // width, so width and height end at byte 24.
        ASSERT_GE(png.size(), 24u);
        // Each char goes through uint8_t first, since a signed char above 127 would spread its
        // sign over the higher bytes. Size 48 is stored as 0, 0, 0, 48 and reads back as 48.
        auto word = [&](size_t at) {
            return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) |
                   (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
        };
        EXPECT_EQ(word(16), uint32_t(size));
        EXPECT_EQ(word(20), uint32_t(size));
    }
    EXPECT_NE(exec("--write-icon 32 " + path("no/such/dir/icon.png")).code, 0);
}

TEST_F(AppTest, BadScriptLinesGiveTheirLineAndExitThree) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"frames 1\nfly 3\n", "script:2: unknown command"},
        {"# comment\n\nframes x\n", "script:3: frames needs"},
        {"tap 10\n", "script:1: tap: wrong number"},
        {"key jump\n", "script:1: unknown key"},
        {"background now\n", "script:1: background: wrong number"},
        {"frames 2\npress nobody.onNothing\n", "script:2: no live, active, interactable button"},
        {"until scene neverScene 5\n", "script:1: scene \"neverScene\" not loaded after 5 frames"},
    };
    for (const Case& c : cases) {
        Result r = script(c.text);
        EXPECT_EQ(r.code, 3) << c.text;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.text << "\n got: " << r.err;
    }
}

// A picture that did not reach the disk is a failed line, as for dump.
TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsItsLine) {
    // On Linux /dev/full can be opened but refuses every write for lack of space, while the second
    // target cannot even be opened. Together they cover failure at both stages.
    for (std::string target : {std::string("/dev/full"), path("no/such/dir/shot.png")}) {
        Result r = script("frames 2\nscreenshot " + target + "\n");
        EXPECT_EQ(r.code, 3) << target;
        // The match is anchored at position 0, so the error must be the first thing on stderr.
        EXPECT_EQ(r.err.rfind("script:2: screenshot: cannot write " + target, 0), 0u) << r.err;
    }
}

// A directory given as the script is an error in the flags, hence code 2 and not the 3 of a
// failing script line.
TEST_F(AppTest, ADirectoryIsNoScript) {
    Result r = exec("--headless --quiet --script " + dir_.string() + " --data-dir " + path("data"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is a directory"), std::string::npos) << r.err;
}

// Without a display the window would run where nobody sees it: say what to do instead.
TEST_F(AppTest, TheWindowWithoutADisplaySaysWhatToDo) {
    // Built by hand because exec() can only set variables, and this test has to remove them.
    // SDL_VIDEODRIVER goes too, or a driver chosen in the caller's environment could stand in for
    // the display.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                      std::string(MF_BINARY) + " --quiet --frames 5 --data-dir " + path("data") +
                      " 2>" + path("stderr.txt") + " >/dev/null";
    int st = std::system(cmd.c_str());
    // The program has to end by itself with a failure code; a crash by signal does not satisfy
    // this.
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) != 0);
    EXPECT_NE(read(path("stderr.txt")).find("--headless"), std::string::npos);
}

TEST_F(AppTest, ASyntaxErrorRunsNothing) {
    Result r = script("dump " + path("early.json") + "\nbogus\n");
    EXPECT_EQ(r.code, 3);
    EXPECT_FALSE(fs::exists(path("early.json")));
}

// Only the dump's file name changes between the two scripts. The search for "DUMP" is
// case-sensitive, so the "Dump" that the test name puts into the directory path is left alone.
TEST_F(AppTest, SameScriptAndSeedGiveTheSameDump) {
    std::string text = "frames 90\ntap 300 500\nframes 60\ndump " + path("DUMP") + "\n";
    for (const char* name : {"a.json", "b.json"}) {
        std::string t = text;
        t.replace(t.find("DUMP"), 4, name);
        // Each run gets its own data dir; otherwise the second would start from what the first had
        // saved, and the dumps could differ.
        ASSERT_EQ(script(t, std::string("data_") + name).code, 0);
    }
    std::string a = read(path("a.json")), b = read(path("b.json"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto d = nlohmann::json::parse(a);
    for (const char* k : {"frame", "time", "timeScale", "screen", "scenes", "activeScene", "stored",
                          "gameData", "gameManage", "nowBall", "BallList", "bannerPage",
                          "hostCalls", "screens", "sounds", "log"})
        EXPECT_TRUE(d.contains(k)) << k;
    // The two frames commands account for 150 of these, 90 + 60.
    EXPECT_EQ(d["frame"], 151);
    // No --screen was given, so this is also the default size.
    EXPECT_EQ(d["screen"], nlohmann::json::array({750, 1334}));
}

TEST_F(AppTest, ScreenshotIsAPngOfTheScreenSize) {
    write("s.script", "frames 10\nscreenshot " + path("shot.png") + "\n");
    // Calls exec() directly because script() has no way to pass --screen.
    ASSERT_EQ(exec("--headless --quiet --screen 480x800 --script " + path("s.script") +
                   " --data-dir " + path("data"))
                  .code,
              0);
    std::string png = read(path("shot.png"));
    ASSERT_GT(png.size(), 24u);
    // A PNG's first byte is not a letter, so the format's name starts at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 480u);
    EXPECT_EQ(be32(20), 800u);
}

// Waiting for the start scene by name, with a limit of 400 frames, keeps the button press from
// depending on how long loading takes.
TEST_F(AppTest, CheckWatchesTheFramesOfAScript) {
    write("s.script", "until scene startScene 400\npress menuManage.onStartClick\nframes 200\n");
    Result r = exec("--headless --quiet --check --script " + path("s.script") + " --data-dir " +
                    path("data") + " --log " + path("log.txt"));
    EXPECT_EQ(r.code, 0) << r.err;
    long frames = 0;
    std::string log = read(path("log.txt"));
    size_t at = log.find("check: ");
    ASSERT_NE(at, std::string::npos) << log;
    // sscanf returns 1 only if the number itself was read, so frames is known to be set below.
    ASSERT_EQ(std::sscanf(log.c_str() + at, "check: %ld frames of play checked", &frames), 1);
    // Proves the checker really ran during play: a clean exit alone would also come from a run
    // that checked nothing. The bound stays under the script's 200 frames.
    EXPECT_GT(frames, 150);
}

// One game per data dir: started while another holds it, the game says so and leaves the
// saved game alone.
TEST_F(AppTest, ASecondGameOnADataDirSaysItWillNotSave) {
    fs::create_directories(path("data"));
    // gameData is a JSON document stored as a string inside another one, hence the quotes escaped
    // twice.
    const std::string saved = "{\n  \"gameData\": \"{\\\"goldNum\\\":777}\"\n}\n";
    write("data/prefs.json", saved);
    int lock = ::open(path("data/prefs.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);  // as the first game does
    Result r = script("until scene startScene 400\npress menuManage.onStartClick\nframes 200\n");
    ::close(lock);
    // Being unable to save is a warning, not a failure, so the script still plays to its end.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("another game is using"), std::string::npos) << r.err;
    // Compared byte for byte, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(read(path("data/prefs.json")), saved);
}

// Every way a run ends up not saving tells the player on stderr, in the one line a held
// lock gives, also with --quiet.
TEST_F(AppTest, EveryRunThatWillNotSaveSaysSoOnStderr) {
    struct Case {
        const char* name;
        std::string args, env;
    };
    // Used twice: as a data dir that is really a file, and as the parent of a home directory,
    // which therefore cannot be created.
    write("afile", "x");
    fs::create_directories(path("linked"));
    // The link's target does not exist. Opening the lock through it with a create flag would make
    // that file, which the check for "gone" after the loop rules out.
    fs::create_symlink(path("gone"), path("linked/prefs.json.lock"));
    // The home case needs the windowed mode, because a headless run without --data-dir would pick
    // a fresh directory and never look at the home.
    const std::string window =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME= "
        "XDG_STATE_HOME=" +
        path("state") + " ";
    std::vector<Case> cases = {
        {"the data dir is a file", "--headless --quiet --frames 3 --data-dir " + path("afile"), ""},
        {"the data dir's lock is a dangling link",
         "--headless --quiet --frames 3 --data-dir " + path("linked"), ""},
        {"a home that cannot exist", "--quiet --frames 3", window + "HOME=" + path("afile/home")},
    };
    if (::geteuid() != 0) {  // root writes into a read-only dir all the same
        fs::create_directories(path("readonly"));
        // Read and execute let the owner list and enter the directory but not create a file in it,
        // so the lock cannot be made.
        fs::permissions(path("readonly"), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a read-only data dir",
                         "--headless --quiet --frames 3 --data-dir " + path("readonly"), ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = exec(c.args, c.env);
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string tail = ": this run will not save your progress\n";
        // Guards the subtraction below: with a shorter message it would wrap around and substr
        // would throw instead of giving a readable failure.
        ASSERT_GE(r.err.size(), tail.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
        EXPECT_EQ(r.err.rfind("mergefall: ", 0), 0u) << r.err;
        // The start, the end and a single newline together mean that stderr holds this one line
        // and nothing else.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(path("gone")));
    // Gives the owner full access again so that TearDown can remove the directory.
    if (fs::exists(path("readonly"))) fs::permissions(path("readonly"), fs::perms::owner_all);
}

// Headless runs, scripts and the bot never play on the player's own save unless a data
// dir is named: they get a fresh one and say where.
TEST_F(AppTest, HeadlessRunsWithoutADataDirPlayInAFreshOne) {
    // Both variables name directories that do not exist yet. Finding them still absent after a run
    // shows that the player's own location was not even created.
    const std::string env = "XDG_DATA_HOME=" + path("xdg") + " HOME=" + path("home");
    write("s.script", "until scene startScene 400\npress menuManage.onStartClick\nframes 60\n");
    for (const std::string& args : std::vector<std::string>{
             "--headless --quiet --frames 30", "--headless --quiet --autoplay --frames 300",
             "--quiet --script " + path("s.script")}) {
        SCOPED_TRACE(args);
        Result r = exec(args, env);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string say = "mergefall: no --data-dir: playing in a fresh data dir, ";
        ASSERT_EQ(r.err.rfind(say, 0), 0u) << r.err;
        // The path is what stands between the fixed text and the end of the first line; the
        // position of the newline minus the length of that text gives its length.
        const fs::path fresh = r.err.substr(say.size(), r.err.find('\n') - say.size());
        EXPECT_TRUE(fs::exists(fresh / "prefs.json.lock")) << fresh;  // the store ran there
        // The game made this directory outside the test's own, so TearDown would not remove it.
        fs::remove_all(fresh);
        EXPECT_FALSE(fs::exists(path("xdg"))) << "the player's data dir is untouched";
        EXPECT_FALSE(fs::exists(path("home")));
    }
}

// A number ball saved where it overlaps a wall (an older build's save, a hand edit) is
// placed inside the trough before the first save, so the checks hold from the start.
TEST_F(AppTest, APieceRestoredInAWallIsPlacedInsideTheTrough) {
    // Takes in both sides of the trough and two different depths on one side, each with two seeds
    // so that the result does not hang on one run of play.
    for (const char* x : {"2.25", "2.99", "-2.99"}) {
        for (const char* seed : {"1", "2"}) {
            SCOPED_TRACE(std::string("x ") + x + ", seed " + seed);
            // Every combination starts from its own record; without this, files left by the run
            // before would still lie beside it.
            fs::remove_all(path("data"));
            fs::create_directories(path("data"));
            const std::string record =
                std::string("{\"BallList\":[{\"x\":") + x + ",\"y\":-3.76,\"z\":9,\"w\":0}]}";
            // Writing the record through the JSON library escapes its inner quotes, which the
            // string built above leaves plain.
            write("data/prefs.json", nlohmann::json{{"gameData", record}}.dump());
            Result r = exec("--headless --quiet --check --autoplay normal --frames 600 --seed " +
                            std::string(seed) + " --data-dir " + path("data") + " --log " +
                            path("log.txt"));
            // On failure the log is printed, as it holds the details; it is deleted afterwards so
            // that a later combination cannot show an old one.
            EXPECT_EQ(r.code, 0) << read(path("log.txt"));
            fs::remove(path("log.txt"));
        }
    }
}

TEST_F(AppTest, DamagedStoreIsKeptAsideAndTheGameStarts) {
    fs::create_directories(path("data"));
    write("data/prefs.json", "{ this is not json");
    Result r = script("frames 30\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("data/prefs.json.damaged-1")));
    // The damaged text must survive unchanged, so that whatever is still readable in it is not
    // lost when the game writes a new store.
    EXPECT_EQ(read(path("data/prefs.json.damaged-1")), "{ this is not json");
}

TEST(ScriptParse, CommentsBlankLinesAndArguments) {
    std::vector<app::ScriptLine> lines;
    app::ScriptError err;
    ASSERT_TRUE(
        app::parseScript("# top\n\nframes 3 # three\n  tap 1.5 2\npress a.b 2\n", lines, err));
    // Five lines go in and three commands come out. The comment and the blank line give no entry
    // but are counted, so "frames" carries number 3. The trailing comment and the leading spaces
    // are dropped.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    // Arguments stay strings after parsing, in the form in which they were written.
    EXPECT_EQ(lines[1].args, (std::vector<std::string>{"1.5", "2"}));
    EXPECT_EQ(lines[2].command, "press");
    lines.clear();
    ASSERT_TRUE(app::parseScript("key Escape\nkey back\nbackground\nforeground\n", lines, err))
        << err.message();
    EXPECT_EQ(lines.size(), 4u);
    // A press count of 0 is refused while parsing, before any button is looked up.
    EXPECT_FALSE(app::parseScript("press a.b 0\n", lines, err));
    EXPECT_EQ(err.message().rfind("script:1:", 0), 0u);
}

// Numbers are plain decimals, read alike by every C++ library; touches may name a finger.
TEST(ScriptParse, NumbersFingersAndFocus) {
    struct Case {
        const char* line;
        bool ok;
    };
    // The accepted numbers show that a missing digit before or after the point and either case of
    // the exponent are fine. Refused are a leading plus, hex, inf and nan, a decimal comma, an
    // exponent without digits, and 1e999, which is too large for a double. The optional finger
    // must be a whole number that is not negative.
    const Case cases[] = {
        {"tap 1.5 2", true},    {"tap -3 .5", true},      {"tap 1e2 2.", true},
        {"seconds 1E-1", true}, {"tap 2.5e+1 0", true},   {"tap +1 2", false},
        {"tap 1e 2", false},    {"tap 0x10 2", false},    {"tap inf 2", false},
        {"tap nan 2", false},   {"tap 1e999 2", false},   {"tap . 2", false},
        {"tap - 2", false},     {"tap 1,5 2", false},     {"tap \t1 2", true},
        {"down 10 20 1", true}, {"move 10 20 0", true},   {"up 10 20 7", true},
        {"tap 10 20 2", true},  {"down 10 20 -1", false}, {"down 10 20 x", false},
        {"focus lost", true},   {"focus gained", true},   {"focus now", false},
        {"focus", false},
    };
    // Fresh lines and err for each case, so an earlier result cannot influence the next.
    for (const Case& c : cases) {
        std::vector<app::ScriptLine> lines;
        app::ScriptError err;
        EXPECT_EQ(app::parseScript(std::string(c.line) + "\n", lines, err), c.ok) << c.line;
    }
}

TEST(Options, AValueFollowsItsFlagOrAnEqualsSign) {
    // Mixes both forms in one call: "--seed" takes the next argument, while the others carry their
    // value after the equals sign.
    std::string err;
    auto o = app::parseOptions({"--frames=10", "--seed", "7", "--log=--odd.log", "--ads=stand-in",
                                "--autoplay=dragon", "--screen=1080x1920"},
                               &err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_TRUE(o->seedGiven);
    EXPECT_EQ(o->logFile, "--odd.log") << "after = the value is taken whatever it is";
    EXPECT_EQ(o->ads, "stand-in");
    EXPECT_EQ(o->autoplay, "dragon");
    EXPECT_EQ(o->height, 1920);
    // seedGiven is kept apart from the seed's value, so a run without the flag can be told from
    // one that asks for a particular number.
    EXPECT_FALSE(app::parseOptions({}, &err)->seedGiven);
    EXPECT_EQ(app::parseOptions({}, &err)->ads, "free");
    // --headless takes no value, so giving it one is an error, as are an empty value, a word
    // outside the allowed set and an unknown flag. Each has to leave a message too.
    for (const char* bad : {"--headless=1", "--frames=", "--frames=x", "--autoplay=chess",
                            "--ads=fill", "--bogus=1"}) {
        EXPECT_FALSE(app::parseOptions({bad}, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    // --help tells what each exit code means.
    for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "})
        EXPECT_NE(app::usage().find(std::string("\n") + code), std::string::npos) << code;
}

TEST(Options, DefaultsFollowTheMode) {
    std::string err;
    auto o = app::parseOptions({"--headless"}, &err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->host, "record");
    o = app::parseOptions({}, &err);
    EXPECT_EQ(o->host, "desktop");
    // --script alone switches to headless mode, with no --headless given.
    o = app::parseOptions({"--script", "x", "--screen", "1080x1920"}, &err);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->width, 1080);
    o = app::parseOptions({"--safe-area", "88,34", "--host", "jni"}, &err);
    ASSERT_TRUE(o) << err;
    // Two values mean top and bottom, leaving the sides at 0. Four go clockwise from the top:
    // 88,20,34,10 gives top 88, right 20, bottom 34 and left 10.
    EXPECT_EQ(o->safeTop, 88);
    EXPECT_EQ(o->safeBottom, 34);
    EXPECT_EQ(o->safeRight + o->safeLeft, 0);
    o = app::parseOptions({"--safe-area", "88,20,34,10"}, &err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ((std::vector<int>{o->safeTop, o->safeRight, o->safeBottom, o->safeLeft}),
              (std::vector<int>{88, 20, 34, 10}));
    // Only two or four values are accepted, so one, three and five fail. The rest have a right
    // count but an empty, negative, oversized or non-numeric part.
    for (const char* bad : {"88", "1,2,3", "1,2,3,4,5", "1,,2", "-1,2", "1,5000", "1,2,3,x"})
        EXPECT_FALSE(app::parseOptions({"--safe-area", bad}, &err)) << bad;
}
