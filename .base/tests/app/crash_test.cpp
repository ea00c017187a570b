// The game killed at any moment loses nothing it saved a second before, and starts again:
// a headless autoplay is killed with SIGKILL at random moments, and each time the game is
// started again from the same data dir.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "tests/file_text.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

extern char** environ;

namespace {

// Starts the binary with `args`, its output thrown away.
pid_t start(const std::vector<std::string>& args) {
    std::vector<std::string> all{MF_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

int finish(pid_t pid) {
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// What a player would call progress; none of it may ever go back.
struct Progress {
    int level = 1, playerLevel = 1, dropBallNums = 0, maxScore = 0, maxDragonScore = 0;

    static Progress of(const nlohmann::json& j) {
        Progress p;
        p.level = j.at("level");
        p.playerLevel = j.at("playerLevel");
        p.dropBallNums = j.at("dropBallNums");
        p.maxScore = j.at("maxScore");
        p.maxDragonScore = j.at("maxDragonScore");
        return p;
    }
    // At least as far as `o` in every respect (drops count within a player level).
    bool reaches(const Progress& o) const {
        bool drops = playerLevel > o.playerLevel ||
                     (playerLevel == o.playerLevel && dropBallNums >= o.dropBallNums);
        return level >= o.level && drops && maxScore >= o.maxScore &&
               maxDragonScore >= o.maxDragonScore;
    }
    std::string text() const {
        return "level " + std::to_string(level) + ", player level " + std::to_string(playerLevel) +
               ", drops " + std::to_string(dropBallNums) + ", best " + std::to_string(maxScore) +
               ", dragon best " + std::to_string(maxDragonScore);
    }
};

// What a run's log shows so far, from its complete lines (the last may be half written).
struct RunLog {
    std::optional<Progress> started;  // the record the run found on disk (logged at frame 0)
    std::optional<Progress> last;     // the newest record it saved
    bool played = false;              // it went from the menu into a match and saved there
    bool damaged = false;             // it found something unreadable and set it aside
    std::string saves;                // every saved record, for a failure message
};

RunLog readLog(const fs::path& log) {
    std::istringstream in(mf_test::fileText(log));
    RunLog r;
    bool menu = false;
    const std::string tag = "autoplay: saved ";
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) break;
        if (line == "onStartClick") menu = true;
        if (line.find("damaged") != std::string::npos) r.damaged = true;
        if (line.rfind(tag, 0) != 0) continue;
        nlohmann::json j = nlohmann::json::parse(line.substr(tag.size()), nullptr, false);
        if (j.is_discarded() || !j.value("parsed", false)) continue;
        Progress p = Progress::of(j);
        int frame = j.value("frame", -1);
        if (frame == 0) r.started = p;
        r.last = p;
        if (frame > 0 && menu) r.played = true;
        r.saves += "  frame " + std::to_string(frame) + ": " + p.text() + "\n";
    }
    return r;
}

}  // namespace

TEST(CrashSafety, KilledAnywhereTheGameComesBackWithItsProgress) {
    fs::path dir = fs::temp_directory_path() / ("mf_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path data = dir / "data", log = dir / "play.log", dump = dir / "dump.json";
    fs::path script = dir / "menu.script";
    std::ofstream(script) << "until scene startScene 1200\ndump " << dump.string() << "\n";

    // Started by a script that only waits for the menu: that it gets there, and the record
    // it loaded.
    auto toMenu = [&]() -> std::optional<Progress> {
        fs::remove(dump);
        pid_t pid = start(
            {"--headless", "--quiet", "--script", script.string(), "--data-dir", data.string()});
        if (pid <= 0 || finish(pid) != 0) return std::nullopt;
        nlohmann::json d = nlohmann::json::parse(mf_test::fileText(dump), nullptr, false);
        if (d.is_discarded() || !d["gameData"].is_object()) return std::nullopt;
        for (const auto& line : d["log"])
            EXPECT_EQ(line.get<std::string>().find("damaged"), std::string::npos) << line;
        return Progress::of(d["gameData"]);
    };
    // Once on the fresh dir, to see how long the boot takes here (sanitizers and a busy
    // machine make it slower).
    auto bootBegan = std::chrono::steady_clock::now();
    std::optional<Progress> first = toMenu();
    ASSERT_TRUE(first) << "the game did not reach the menu";
    auto boot = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - bootBegan);

    // Fixed, so a failure can be run again with the same kill times. One kill in five comes
    // during the boot; the others once the bot plays, soon after its first save in the
    // match or more than a second after it. A boot kill is followed by a start that only
    // goes to the menu; after a kill in play the next run is the start to check.
    std::mt19937 gen(20261223);
    std::uniform_int_distribution<int> duringBoot(50, int(boot.count()) + 50);
    std::uniform_int_distribution<int> soon(50, 700), later(1100, 1700);
    constexpr auto kStoreDelay = 1050ms;  // the store is on disk within a second
    constexpr int kRounds = 50;

    // Saved more than a second before the latest kill: what the next start must find.
    Progress mustKeep = *first;
    int killedAfterSaving = 0;
    auto keeps = [&](const Progress& found, const std::string& how, const std::string& saves) {
        EXPECT_TRUE(found.reaches(mustKeep))
            << how << " found " << found.text() << "\nsaved before the kill: " << mustKeep.text()
            << "\nthe saves of the killed run:\n"
            << saves;
    };
    std::string lastSaves;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bool inPlay = round % 5 != 0;
        fs::remove(log);
        auto began = std::chrono::steady_clock::now();
        // Far more frames than a round lasts, yet few enough that a run left behind by a
        // test that died ends by itself within a minute or two.
        pid_t pid = start({"--headless", "--quiet", "--autoplay", "normal", "--seed",
                           std::to_string(round + 1), "--frames", "200000", "--data-dir",
                           data.string(), "--log", log.string()});
        ASSERT_GT(pid, 0);
        auto life = std::chrono::milliseconds(duringBoot(gen));
        struct Look {
            std::chrono::steady_clock::time_point at;
            std::optional<Progress> last;
            bool played = false;
        };
        std::vector<Look> looks;
        if (inPlay) {
            RunLog r;
            while (!r.played && std::chrono::steady_clock::now() - began < 60s) {
                std::this_thread::sleep_for(10ms);
                r = readLog(log);
                looks.push_back({std::chrono::steady_clock::now(), r.last, r.played});
            }
            if (!r.played) kill(pid, SIGKILL);
            ASSERT_TRUE(r.played) << "no match in a minute; the log:\n" << mf_test::fileText(log);
            // This run is the start after the previous kill: it reached the menu (the bot
            // pressed start there) and found what had been saved.
            // (With nothing saved yet it starts from a new record.)
            keeps(r.started.value_or(Progress{}), "the next start", lastSaves);
            EXPECT_FALSE(r.damaged) << mf_test::fileText(log);
            auto playing = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - began);
            life = playing + std::chrono::milliseconds(round % 5 <= 2 ? soon(gen) : later(gen));
        }
        // What the log showed a second before the kill: read then, or, when that moment
        // passed while waiting for the match, the last look before it.
        auto second = began + life - kStoreDelay;
        if (second > std::chrono::steady_clock::now()) {
            std::this_thread::sleep_until(second);
            RunLog r = readLog(log);
            looks.push_back({second, r.last, r.played});
        }
        for (auto it = looks.rbegin(); it != looks.rend(); ++it) {
            if (it->at > second) continue;
            if (it->last && it->last->reaches(mustKeep)) mustKeep = *it->last;
            killedAfterSaving += it->played;
            break;
        }
        std::this_thread::sleep_until(began + life);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        finish(pid);
        lastSaves = readLog(log).saves;

        // The store is readable, with a record that reads whole, and nothing was set aside.
        fs::path prefs = data / "prefs.json";
        if (fs::exists(prefs)) {
            nlohmann::json j = nlohmann::json::parse(mf_test::fileText(prefs), nullptr, false);
            ASSERT_TRUE(j.is_object()) << mf_test::fileText(prefs);
            for (auto& [key, value] : j.items()) EXPECT_TRUE(value.is_string()) << key;
            if (j.contains("gameData")) {
                mf::gameDataReadResult r = mf::readGameData(j["gameData"].get<std::string>());
                EXPECT_TRUE(r.parsed) << r.parseError;
                EXPECT_TRUE(r.dropped.empty()) << r.dropped.front();
            }
        }
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << entry.path();

        if (!inPlay || round == kRounds - 1) {
            std::optional<Progress> back = toMenu();
            ASSERT_TRUE(back) << "the game did not reach the menu";
            keeps(*back, "the start to the menu", lastSaves);
            mustKeep = *back;
        }
    }
    // Many kills came over a second after the bot had saved in a match, and the game went
    // on across the kills.
    EXPECT_GE(killedAfterSaving, kRounds / 3);
    EXPECT_GT(mustKeep.playerLevel, 1);
    if (!HasFailure()) fs::remove_all(dir);
}

// SIGTERM and SIGINT end a headless run the normal way: the changes of the last moment
// reach the disk and the run exits 0. The bot saves many times a second, so the stop
// lands well inside the store's write-behind delay.
TEST(CrashSafety, TermAndIntSaveWhatIsPendingAndExitZero) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::path dir = fs::temp_directory_path() /
                       ("mf_stop_" + std::to_string(sig) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path data = dir / "data", log = dir / "play.log";
        pid_t pid = start({"--headless", "--quiet", "--autoplay", "normal", "--frames", "100000000",
                           "--data-dir", data.string(), "--log", log.string()});
        ASSERT_GT(pid, 0);
        auto began = std::chrono::steady_clock::now();
        RunLog r;
        // A few dozen saves into the match.
        while ((!r.played || r.saves.size() < 2000) &&
               std::chrono::steady_clock::now() - began < 60s) {
            std::this_thread::sleep_for(10ms);
            r = readLog(log);
        }
        ASSERT_EQ(kill(pid, sig), 0);
        EXPECT_EQ(finish(pid), 0);
        r = readLog(log);
        ASSERT_TRUE(r.played && r.last) << mf_test::fileText(log);
        nlohmann::json prefs = nlohmann::json::parse(mf_test::fileText(data / "prefs.json"));
        nlohmann::json stored = nlohmann::json::parse(prefs.at("gameData").get<std::string>());
        Progress onDisk = Progress::of(stored);
        EXPECT_TRUE(onDisk.reaches(*r.last) && r.last->reaches(onDisk))
            << "on disk: " << onDisk.text() << "\nlast saved: " << r.last->text();
        if (!HasFailure()) fs::remove_all(dir);
    }
}
