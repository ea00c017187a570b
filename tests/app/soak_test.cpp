// Long autoplay runs under --check (in the sanitizer build they run under AddressSanitizer
// and UndefinedBehaviorSanitizer too), the bot's determinism, and that the checker does
// see each kind of broken rule it claims to.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/check.h"
#include "balls/ball_control.h"
#include "data/common_data.h"
#include "data/game_data.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "engine/ui.h"
#include "match/game_manage.h"
#include "platform/game_context.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "scenes/game.h"
#include "screens/main_manage.h"
#include "tests/file_text.h"
#include "tests/game/match_setup.h"
#include "tests/headless_test.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory per test.
fs::path scratch(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("mf_soak_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct RunResult {
    int code = -1;
    std::string log;
    std::string err;
};

// The real binary, headless with the bot, into `dir`.
RunResult autoplay(const fs::path& dir, const std::string& mode, int frames, int seed,
                   bool check = true) {
    fs::path log = dir / "game.log", err = dir / "stderr.txt";
    fs::remove(log);
    std::string cmd = std::string(MF_BINARY) + " --headless --quiet --autoplay " + mode +
                      (check ? " --check" : "") + " --seed " + std::to_string(seed) + " --frames " +
                      std::to_string(frames) + " --data-dir " + (dir / "data").string() +
                      " --log " + log.string() + " 2>" + err.string() + " >/dev/null";
    int st = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.log = mf_test::fileText(log);
    r.err = mf_test::fileText(err);
    // A misspelt operation name only logs and the game goes on without it.
    size_t missing = r.log.find("has no operation");
    EXPECT_EQ(missing, std::string::npos) << r.log.substr(
        r.log.rfind('\n', missing) + 1, r.log.find('\n', missing) - r.log.rfind('\n', missing) - 1);
    return r;
}

// The figures the checker writes at exit: frames, merges, saved boards.
struct CheckFigures {
    long frames = -1, merges = -1, savedBoards = -1;
};
CheckFigures figures(const std::string& log) {
    CheckFigures f;
    size_t at = log.find("check: ");
    for (; at != std::string::npos; at = log.find("check: ", at + 1))
        if (std::sscanf(log.c_str() + at,
                        "check: %ld frames of play checked, %ld merges followed, %ld saved",
                        &f.frames, &f.merges, &f.savedBoards) == 3)
            break;
    return f;
}

mf::gameData storedRecord(const fs::path& dataDir) {
    nlohmann::json prefs = nlohmann::json::parse(mf_test::fileText(dataDir / "prefs.json"));
    return mf::readGameData(prefs.at("gameData").get<std::string>()).record;
}

}  // namespace

// --- soak: the rules hold for a long game -------------------------------------------------

TEST(Soak, NormalModeKeepsEveryRule) {
    fs::path dir = scratch("normal");
    RunResult r = autoplay(dir, "normal", 20000, 1);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("check: frame"), std::string::npos) << r.err;
    CheckFigures f = figures(r.log);
    EXPECT_GT(f.frames, 19000);
    // The bot really played: merges, boards saved at new balls, player levels and stages.
    EXPECT_GT(f.merges, 100);
    EXPECT_GT(f.savedBoards, 100);
    mf::gameData rec = storedRecord(dir / "data");
    EXPECT_GT(rec.playerLevel, 5);
    EXPECT_GT(rec.level, 1);
    fs::remove_all(dir);
}

// A window with no GPU draws its frames itself on several threads: the bot plays one
// for a short while (under ThreadSanitizer in its build, which fails the run on a race).
TEST(Soak, TheBotPlaysAWindowDrawnOnTheCpu) {
    fs::path dir = scratch("window");
    fs::path log = dir / "game.log", err = dir / "stderr.txt";
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(MF_BINARY) +
                      " --quiet --autoplay normal --check --frames 300 --data-dir " +
                      (dir / "data").string() + " --log " + log.string() + " 2>" + err.string() +
                      " >/dev/null";
    int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << mf_test::fileText(err);
    const std::string text = mf_test::fileText(log);
    EXPECT_NE(text.find("drawing in software"), std::string::npos) << text;
    EXPECT_GT(figures(text).frames, 100) << text;  // a match, balls dropped
    fs::remove_all(dir);
}

TEST(Soak, DragonModeKeepsEveryRule) {
    fs::path dir = scratch("dragon");
    RunResult r = autoplay(dir, "dragon", 5000, 1);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("check: frame"), std::string::npos) << r.err;
    CheckFigures f = figures(r.log);
    EXPECT_GT(f.frames, 4500);
    EXPECT_GT(f.merges, 10);
    EXPECT_GT(storedRecord(dir / "data").playerLevel, 1);
    fs::remove_all(dir);
}

// Games that once froze: a blast took the mission ball on its way to the win. The checker
// reports any match that can no longer go on, so each must run to its end.
TEST(Soak, GamesThatOnceFrozeGoOn) {
    const std::pair<int, int> games[] = {{13, 4000}, {40, 15000}};  // seed, frames
    for (auto [seed, frames] : games) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fs::path dir = scratch("froze_" + std::to_string(seed));
        RunResult r = autoplay(dir, "normal", frames, seed);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("check: frame"), std::string::npos) << r.err;
        fs::remove_all(dir);
    }
}

// --- the bot: the same seed plays the same game -------------------------------------------

namespace {

// The log less its memory figures, which differ from run to run.
std::string withoutMemoryLines(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(", rss ") == std::string::npos && line.find(": rss ") == std::string::npos)
            out += line + "\n";
    return out;
}

}  // namespace

TEST(Autoplay, SameSeedPlaysTheSameGame) {
    fs::path a = scratch("seed_a"), b = scratch("seed_b"), c = scratch("seed_c");
    RunResult ra = autoplay(a, "normal", 4000, 7, false);
    RunResult rb = autoplay(b, "normal", 4000, 7, false);
    RunResult rc = autoplay(c, "normal", 4000, 8, false);
    ASSERT_EQ(ra.code, 0) << ra.err;
    ASSERT_EQ(rb.code, 0) << rb.err;
    ASSERT_EQ(rc.code, 0) << rc.err;
    std::string sa = storedRecord(a / "data").toJson();
    EXPECT_EQ(sa, storedRecord(b / "data").toJson());
    EXPECT_NE(sa, storedRecord(c / "data").toJson());
    // The whole log too: every save, merge and screen came in the same frame.
    EXPECT_EQ(withoutMemoryLines(ra.log), withoutMemoryLines(rb.log));
    EXPECT_NE(ra.log.find("autoplay: memory at frame 4000: rss "), std::string::npos);
    for (const fs::path& d : {a, b, c}) fs::remove_all(d);
}

// --- the checker sees what it claims to ----------------------------------------------------

namespace {

// The real game in this process, a match under way with some balls on the board, played
// by the bot and checked after every frame.
class CheckerTest : public mf_test::HeadlessTest {
public:
protected:
    void SetUp() override {
        check_.reset();
        dir_ = scratch("checker");
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        eng::engine().setTimeScale(1);
        eng::engine().scenes().registerScene("checkerTestEmpty", [](eng::Scene&) {});
        eng::engine().scenes().loadScene("checkerTestEmpty");
        context_ = mf::makeGameContext();  // a fresh bridge and relay; the run makes its own
        mf::commonData::setRecord(std::nullopt);
        eng::engine().runFrame();
        mf::GameOptions o;
        o.host = "record";
        o.dataDir = dir_.string();
        mf::installGame(o);
        app::Autoplay bot("normal", 3);
        // Until a match stands with a few balls on the board and a ball waiting.
        for (int i = 0; i < 6000 && !ready(); ++i) {
            bot.step();
            eng::engine().runFrame();
            auto bad = check_.afterFrame();
            ASSERT_FALSE(bad) << *bad;
        }
        ASSERT_TRUE(ready()) << "no match with balls on the board";
    }

    void TearDown() override {
        mf::uninstallGame();
        eng::prefs().close();
        fs::remove_all(dir_);
    }

    static mf::gameManage& game() { return *mf::gameManage::instance.get(); }
    static bool ready() {
        mf::gameManage* gm = mf::gameManage::instance.get();
        mf::mainManage* hud = mf::mainManage::instance.get();
        return gm && hud && hud->object()->activeInTree() && gm->match().gameState() == 0 &&
               gm->nowBall && gm->BallList.size() >= 3 && eng::engine().time().timeScale == 1;
    }
    // The first number ball on the board that is not merging.
    static mf::ballControl* restingBall() {
        for (auto& ref : game().BallList)
            if (auto* b = ref ? ref->get<mf::ballControl>() : nullptr; b && !b->isCompositing)
                return b;
        return nullptr;
    }

    mf::invariantCheck check_;
    fs::path dir_;
    std::unique_ptr<mf::gameContext> context_;
};

}  // namespace

TEST_F(CheckerTest, EachBrokenRuleIsReported) {
    struct Case {
        const char* name;
        // Breaks one rule between two frames; may let the checker see intermediate states.
        std::function<void(mf::invariantCheck&)> breakIt;
        const char* expect;  // start of the report; empty: every rule still holds
    } cases[] = {
        {"a new current ball saves the board as it is",
         [](mf::invariantCheck&) { game().setNowBall(0); }, ""},
        {"a ball beyond the wall",
         [](mf::invariantCheck&) {
             eng::Object* o = restingBall()->object();
             o->setPosition({3.4f, o->position().y, 0});
         },
         "trough: number ball"},
        {"a ball under the floor",
         [](mf::invariantCheck&) {
             eng::Object* o = restingBall()->object();
             o->setPosition({0, game().getTargetBallPos().y, 0});
         },
         "trough: number ball"},
        {"a scale that is no number",
         [](mf::invariantCheck&) {
             restingBall()->object()->setLocalScale({NAN, NAN, NAN});
         },
         "not a finite number"},
        {"a piece destroyed behind the controller's back",
         [](mf::invariantCheck&) { eng::destroy(restingBall()->object()); },
         "board list: it holds a destroyed piece"},
        {"a second ball waiting at the top",
         [](mf::invariantCheck&) { game().Ball->instantiate(game().models.get()); },
         "current ball: 2 pieces wait"},
        {"from failing straight into the win",
         [](mf::invariantCheck& c) {
             mf::setMatch(game().match(),
                          [&](mf::matchModel::values& v) { v.phase = mf::matchPhase(-1); });
             ASSERT_FALSE(c.afterFrame());
             mf::setMatch(game().match(),
                          [&](mf::matchModel::values& v) { v.phase = mf::matchPhase(1); });
         },
         "match state: gameState went from -1 to 1"},
        {"points without a merge",
         [](mf::invariantCheck&) {
             mf::setMatch(game().match(), [&](mf::matchModel::values& v) { v.score += 7; });
         },
         "score: the score"},
        {"a merge without points",
         [](mf::invariantCheck&) {
             mf::ballControl* b = restingBall();
             b->setLayer(b->getLayer() + 1);
         },
         "score: the score"},
        {"a saved board that lost a piece",
         [](mf::invariantCheck&) {
             game().setNowBall(0);
             mf::gameData rec = mf::commonData::record();
             rec.BallList.pop_back();
             eng::prefs().setString(mf::commonData::kStoreKey, rec.toJson());
         },
         "saved board: the board saved at the new current ball is not the board list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (HasFatalFailure()) return;
        c.breakIt(check_);
        std::optional<std::string> bad = check_.afterFrame();
        if (*c.expect == 0) {
            EXPECT_FALSE(bad) << *bad;
        } else {
            ASSERT_TRUE(bad);
            EXPECT_EQ(bad->rfind(c.expect, 0), 0u) << *bad;
        }
    }
}

// A match that can never go on is a broken rule too, however still it stands.
TEST_F(CheckerTest, AMatchThatCanNeverGoOnIsReported) {
    struct Case {
        const char* name;
        std::function<void()> freeze;
        const char* expect;  // start of the report; empty: none within the time
    } cases[] = {
        {"a player who takes time", [] {}, ""},
        {"no ball to drop and nothing to come",
         [] {
             mf::mainManage::instance->hideMyself();
             game().cancelInvoke();
         },
         "liveness: the match has stood still"},
        {"a stage that can no longer fail",
         [] {
             mf::setMatch(game().match(), [&](mf::matchModel::values& v) { v.readyWin = true; });
         },
         "liveness: readyWin has been set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (HasFatalFailure()) return;
        c.freeze();
        std::optional<std::string> bad;
        for (int i = 0; i < 60 * 12 && !bad; ++i) {
            eng::engine().runFrame();
            bad = check_.afterFrame();
        }
        if (*c.expect == 0) {
            EXPECT_FALSE(bad) << *bad;
        } else {
            ASSERT_TRUE(bad);
            EXPECT_EQ(bad->rfind(c.expect, 0), 0u) << *bad;
        }
    }
}
