// The first match's drop hint: it shows over the play area without taking a press, goes
// for good with the first drop however it was made, and lives outside the saved record.
#include "screens/drop_hint.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/camera.h"
#include "engine/ui_rect.h"
#include "screens_fixture.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

class DropHintTest : public ScreensTest {
protected:
    // The hint's object while it shows, else null.
    static eng::Object* shownHint() { return eng::engine().findObject("dropHint"); }
    static float worldX(eng::Vec2 px) { return eng::Camera::main()->screenToWorld(px).x; }
    // The stored record is the game's own 19 keys, nothing about the hint.
    static void expectRecordUntouched() {
        auto j = nlohmann::json::parse(eng::prefs().getString("gameData"));
        EXPECT_EQ(j.size(), 19u) << j.dump();
        EXPECT_EQ(eng::prefs().getString("gameData").find("dropHint"), std::string::npos);
    }
};

TEST_F(DropHintTest, APressOnTheHintAimsAndDropsAsAlwaysAndTheHintGoesForGood) {
    bootAndStart();
    eng::Object* hint = shownHint();
    ASSERT_NE(hint, nullptr) << "a new player's first match shows the hint";
    const eng::Vec2 on = hint->get<eng::UiRect>()->screenRect().center();

    eng::Input& in = eng::engine().input();
    in.queuePointer(eng::PointerPhase::Down, on);
    in.queuePointer(eng::PointerPhase::Move, {on.x - 120, on.y});
    eng::engine().runFrame();
    ASSERT_TRUE(gm().nowBall);
    EXPECT_NEAR(gm().nowBall->position().x, worldX({on.x - 120, on.y}), 1e-3);
    EXPECT_TRUE(gm().BallList.empty());
    EXPECT_NE(shownHint(), nullptr) << "aiming is not dropping";
    in.queuePointer(eng::PointerPhase::Up, {on.x + 80, on.y});
    eng::engine().runFrame();
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_NEAR(gm().BallList.back()->position().x, worldX({on.x + 80, on.y}), 1e-3);
    EXPECT_EQ(shownHint(), nullptr);
    EXPECT_TRUE(eng::prefs().hasKey(dropHint::kSeenKey));
    expectRecordUntouched();

    // Not in the next match either.
    press("mainManage.onPauseClick");
    run(2);
    press("pauseManage.onRePlayClick");
    runSeconds(1.5);
    EXPECT_EQ(shownHint(), nullptr);
}

TEST_F(DropHintTest, AKeyDropEndsItTooAndASeenHintNeverComesBack) {
    bootAndStart();
    ASSERT_NE(shownHint(), nullptr);
    eng::engine().input().queueKey("space");
    run(2);
    EXPECT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(shownHint(), nullptr);

    closeRun();
    freshLaunch();
    boot();
    eng::prefs().setString(dropHint::kSeenKey, "1");
    startMatch();
    EXPECT_EQ(shownHint(), nullptr);
    expectRecordUntouched();
}

TEST_F(DropHintTest, TheWordsFollowTheDeviceLanguage) {
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        freshLaunch();
        bootAndStart(std::nullopt, lang);
        eng::Object* hint = shownHint();
        ASSERT_NE(hint, nullptr);
        const std::string words = hint->find("words")->get<eng::UiText>()->text;
        EXPECT_EQ(words.find("release") != std::string::npos, std::string(lang) == "en") << words;
        closeRun();
    }
}

}  // namespace
}  // namespace mf
