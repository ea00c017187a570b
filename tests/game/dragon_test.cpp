// Dragon mode driven through the real game, headless: boot, the menu's dragon button,
// frames. Dragons are placed on the board the way a merge places them (comDragon), so the
// physics brings them together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/common_data.h"
#include "dragon/dragon_ball_control.h"
#include "dragon/dragon_game_manage.h"
#include "dragon/dragon_main_manage.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "game_fixture.h"
#include "host/record_host.h"
#include "match/game_manage.h"
#include "match/trough_control.h"
#include "scenes/art/dragon_art.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

constexpr float kLowY = -3.0f;  // low in the trough, clear of its floor

// Half the distance between two dragons of `layer` that overlap a little: the collider's
// radius is a quarter of the dragon's scale.
float touching(int layer) {
    return 0.8f * 0.25f * kControllerBallSize[size_t(layer)];
}

class DragonTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::rng().seed(11);
    }

    // The menu's dragon button, then the HUD.
    void startDragon() {
        press("menuManage.onDragonClick");
        waitForHud();
        clearLogs();
    }

    static dragonBallControl* dragon(const eng::Ref<eng::Object>& obj) {
        return obj ? obj->get<dragonBallControl>() : nullptr;
    }
    static std::vector<dragonBallControl*> boardDragons() {
        std::vector<dragonBallControl*> out;
        for (auto& p : gm().BallList)
            if (dragonBallControl* d = dragon(p)) out.push_back(d);
        return out;
    }
    // A dragon of `layer` where a merge at `pos` would make it (live, on the board list).
    static dragonBallControl* place(int layer, eng::Vec3 pos) {
        gm().comDragon(layer, pos);
        return dragon(gm().BallList.back());
    }
};

// --- the current ball ---------------------------------------------------------------------

TEST_F(DragonTest, MatchStartsOnTheDragonTroughWithAnEgg) {
    boot();
    startDragon();
    EXPECT_EQ(gm().match().modelName(), "dragon");
    EXPECT_EQ(gm().match().gameState(), 0);
    EXPECT_EQ(gm().match().targetBallLayer(), 8);
    EXPECT_EQ(gm().match().maxDragon(), 0);
    ASSERT_TRUE(gm().dragonTrough);
    EXPECT_TRUE(gm().dragonTrough->activeSelf());
    EXPECT_EQ(gm().nowTrough, gm().dragonTrough);
    dragonBallControl* now = dragon(gm().nowBall);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getLayer(), 0);
    EXPECT_EQ(now->ballState, ballStage::waiting);
    // The waiting dragon neither falls nor collides.
    EXPECT_FALSE(now->ballCollider->enabled());
    eng::Vec3 before = gm().nowBall->position();
    run(30);
    EXPECT_EQ(gm().nowBall->position(), before);
}

// Dragon pictures are painted when first shown: a normal match holds none, while every
// dragon on the board and every icon of the growth strip wears its own.
TEST_F(DragonTest, DragonsWearTheirPicturesOnceShown) {
    boot();
    auto pictureOf = [](eng::Object* o) {
        auto* r = o ? o->get<eng::SpriteRenderer>() : nullptr;
        return r ? r->sprite : nullptr;
    };
    eng::Object* strip = gm().dragonTrough->find("growthStrip");
    ASSERT_NE(strip, nullptr);
    for (int layer = 0; layer < art::kDragonLayers; ++layer) {
        eng::Object* model = gm().DragonModels->find(std::to_string(layer));
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(pictureOf(model->find("img"))) << "model " << layer;
        EXPECT_FALSE(pictureOf(strip->child(size_t(layer)))) << "strip " << layer;
    }
    startDragon();
    EXPECT_EQ(pictureOf(dragon(gm().nowBall)->img), art::dragonPicture(0));
    for (int layer = 0; layer < art::kDragonLayers; ++layer)
        EXPECT_EQ(pictureOf(strip->child(size_t(layer))), art::dragonPicture(layer)) << layer;
    EXPECT_EQ(pictureOf(place(5, {0, kLowY, 0})->img), art::dragonPicture(5));
}

// The layers the current ball may take while the highest dragon made is `maxDragon`.
struct DrawCase {
    int maxDragon;
    std::array<double, 4> odds;  // of layers 0..3
};

TEST_F(DragonTest, CurrentBallDrawFollowsTheHighestDragonMade) {
    boot();
    startDragon();
    const DrawCase cases[] = {
        {0, {1, 0, 0, 0}},  // only eggs at first
        {1, {1, 0, 0, 0}},  // still only eggs: layer 1 needs a layer-2 dragon
        {2, {0.7, 0.3, 0, 0}},
        {4, {37.0 / 60, 13.0 / 60, 7.0 / 60, 3.0 / 60}},
        {8, {37.0 / 60, 13.0 / 60, 7.0 / 60, 3.0 / 60}},  // never above layer 3
    };
    const int draws = 3000;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE("maxDragon " + std::to_string(c.maxDragon));
        setMatch(gm().match(), [&](matchModel::values& v) { v.maxDragon = c.maxDragon; });
        std::array<int, 9> seen{};
        for (int i = 0; i < draws; ++i) {
            gm().createNowBall();
            dragonBallControl* now = dragon(gm().nowBall);
            ASSERT_NE(now, nullptr);
            ++seen[size_t(now->getLayer())];
        }
        run(1);  // the replaced current balls are freed
        for (int layer = 0; layer < 9; ++layer) {
            double want = layer < 4 ? c.odds[size_t(layer)] : 0;
            if (want == 0 || want == 1)
                EXPECT_EQ(seen[size_t(layer)], int(want) * draws) << "layer " << layer;
            else
                EXPECT_NEAR(double(seen[size_t(layer)]) / draws, want, 0.03) << "layer " << layer;
        }
    }
}

TEST_F(DragonTest, DroppedDragonFallsAndBecomesLive) {
    boot();
    startDragon();
    eng::Ref<eng::Object> egg = gm().nowBall;
    gm().moveNowBall(1.0f);
    gm().dropNowBall();
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(gm().BallList[0], egg);
    EXPECT_EQ(dragon(egg)->ballState, ballStage::dropped);
    EXPECT_TRUE(dragon(egg)->ballCollider->enabled());
    run(90);
    ASSERT_TRUE(egg);
    EXPECT_LT(egg->position().y, 0.0f);  // it fell through the dead line
    EXPECT_EQ(dragon(egg)->ballState, ballStage::live);
    // The next egg came a second after the drop; nothing was saved for it.
    ASSERT_NE(dragon(gm().nowBall), nullptr);
    EXPECT_EQ(dragon(gm().nowBall)->getLayer(), 0);
}

// --- where a merge puts the new dragon ------------------------------------------------------

struct PlaceCase {
    int layer;
    eng::Vec3 at;
    eng::Vec3 want;
};

TEST_F(DragonTest, NewDragonStartsNearerTheMiddleAndHigherUpTheBigger) {
    boot();
    startDragon();
    const PlaceCase cases[] = {
        {4, {2.0f, 0, 0}, {1.0f, 0, 0}},  // off the middle: pulled in by layer / 8
        {4, {-2.0f, 1, 0}, {-1.0f, 1, 0}},
        {2, {1.0f, 0, 0}, {0.75f, 0, 0}},   // x = 1 counts as off the middle
        {6, {0.5f, 0, 0}, {0.5f, 0, 0}},    // near the middle: kept
        {5, {0, -6.0f, 0}, {0, -5.0f, 0}},  // low: lifted by layer / 5
        {5, {0, -5.0f, 0}, {0, -5.0f, 0}},  // y = -5 is not low
        {3, {-1.5f, -5.5f, 0}, {-0.9375f, -4.9f, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " at x " + std::to_string(c.at.x) +
                     " y " + std::to_string(c.at.y));
        size_t before = gm().BallList.size();
        dragonBallControl* d = place(c.layer, c.at);
        ASSERT_EQ(gm().BallList.size(), before + 1);
        ASSERT_NE(d, nullptr);
        eng::Vec3 p = d->object()->localPosition();
        EXPECT_NEAR(p.x, c.want.x, 1e-5);
        EXPECT_NEAR(p.y, c.want.y, 1e-5);
        EXPECT_NEAR(d->object()->localEulerAngles().z, 45.0f, 1e-3);
        EXPECT_EQ(d->getLayer(), c.layer);
        EXPECT_EQ(d->object()->name(), std::to_string(c.layer));
        EXPECT_EQ(d->ballState, ballStage::live);  // live at once
        EXPECT_TRUE(d->ballCollider->enabled());
        EXPECT_EQ(d->ballRigidbody->bodyType(), eng::BodyType::Dynamic);
        // Merges do not change the score here: the surviving dragon reports it.
        EXPECT_EQ(gm().match().score(), 0);
        for (auto& piece : gm().BallList) gm().destoryBall(piece.get());
        gm().BallList.clear();
        run(1);
    }
    EXPECT_EQ(gm().match().maxDragon(), 6);  // the highest layer made
}

// --- merges -----------------------------------------------------------------------------------

TEST_F(DragonTest, TouchingSameLayerDragonsBecomeOneOfTheNextLayer) {
    boot();
    startDragon();
    dragonBallControl* a = place(3, {-touching(3), kLowY, 0});
    dragonBallControl* b = place(3, {touching(3), kLowY, 0});
    eng::Ref<eng::Object> ra(a->object()), rb(b->object());
    run(30);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    auto dragons = boardDragons();
    ASSERT_EQ(dragons.size(), 1u);
    EXPECT_EQ(dragons[0]->getLayer(), 4);
    EXPECT_EQ(dragons[0]->ballState, ballStage::live);
    EXPECT_NEAR(dragons[0]->object()->position().x, 0, 0.8f);  // where the pair met
    EXPECT_EQ(gm().match().score(), 4);
    EXPECT_EQ(gm().match().levelScore(), 4);
    EXPECT_EQ(gm().match().maxDragon(), 4);
    EXPECT_EQ(gm().match().gameState(), 0);
    // The arrival pulse played on the picture and left it at its size.
    EXPECT_EQ(dragons[0]->img->localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(DragonTest, TwoEggsAddOneAndThreeOfALayerMergeAsOnePair) {
    boot();
    startDragon();
    // A close row of three eggs, each touching the next.
    for (float k : {-2.0f, 0.0f, 2.0f}) place(0, {k * touching(0), kLowY, 0});
    run(30);
    std::vector<int> layers;
    for (dragonBallControl* d : boardDragons()) layers.push_back(d->getLayer());
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<int>{0, 1}));
    EXPECT_EQ(gm().match().score(), 1);
}

struct SoundCase {
    bool sound;
    int mergeClips;
};

TEST_F(DragonTest, MergeSoundPlaysOnceUnlessSoundIsOff) {
    for (const SoundCase& c : {SoundCase{true, 1}, SoundCase{false, 0}}) {
        SCOPED_TRACE(c.sound ? "sound on" : "sound off");
        gameData saved;
        saved.sound = c.sound;
        boot(saved);
        startDragon();
        place(2, {-touching(2), kLowY, 0});
        place(2, {touching(2), kLowY, 0});
        run(30);
        ASSERT_EQ(boardDragons().size(), 1u);
        EXPECT_EQ(played(eng::engine().audio().takePlayed(), "merge"), c.mergeClips);
        closeRun();
    }
}

TEST_F(DragonTest, DragonsOfOtherLayersOnlyBuzzTheirContacts) {
    boot();
    startDragon();
    place(2, {-touching(2), kLowY, 0});
    place(3, {touching(3), kLowY, 0});
    run(5);
    EXPECT_EQ(hostCalls("Vibrate"), 1);
    EXPECT_GT(gm().vibrateCdTime, 0);
    run(60);
    EXPECT_EQ(boardDragons().size(), 2u);  // no merge
    EXPECT_EQ(gm().match().score(), 0);
    // Every new contact buzzes again once the cool-down is over, not just the first
    // after a drop.
    place(4, {0, 0, 0});
    run(60);
    EXPECT_EQ(hostCalls("Vibrate"), 2);
    EXPECT_EQ(boardDragons().size(), 3u);
}

TEST_F(DragonTest, ColourBallRaisesTheDragonItLandsOn) {
    gameData saved;
    saved.colorToolNum = 2;
    boot(saved);
    startDragon();
    place(3, {0.3f, kLowY, 0});
    run(40);  // settled on the floor
    gm().changeFreeBall();
    gm().moveNowBall(0.3f);
    gm().dropNowBall();
    run(90);
    auto dragons = boardDragons();
    ASSERT_EQ(dragons.size(), 1u);
    EXPECT_EQ(dragons[0]->getLayer(), 4);
    EXPECT_EQ(gm().match().score(), 4);
    EXPECT_EQ(gm().match().maxDragon(), 4);
    EXPECT_EQ(live().colorToolNum, 1);
}

// A bomb can take either dragon of a pair while one glides into the other.
TEST_F(DragonTest, PairBrokenMidGlideLeavesTheSurvivorInPlay) {
    for (bool takeMover : {false, true}) {
        SCOPED_TRACE(takeMover ? "mover taken" : "partner taken");
        boot();
        startDragon();
        dragonBallControl* a = place(1, {-touching(1), kLowY, 0});
        dragonBallControl* b = place(1, {touching(1), kLowY, 0});
        ASSERT_TRUE(runUntil([&] { return a->isCompositing; }, 30));
        dragonBallControl* receiver = b->claimant() == a ? b : a;
        dragonBallControl* mover = receiver == b ? a : b;
        ASSERT_EQ(receiver->claimant(), mover);
        dragonBallControl* survivor = takeMover ? receiver : mover;
        eng::Ref<dragonBallControl> kept(survivor);
        gm().destoryBall((takeMover ? mover : receiver)->object());
        run(20);
        ASSERT_TRUE(kept);
        EXPECT_FALSE(survivor->isCompositing);
        EXPECT_TRUE(survivor->ballCollider->enabled());
        EXPECT_EQ(survivor->ballRigidbody->bodyType(), eng::BodyType::Dynamic);
        EXPECT_EQ(survivor->getLayer(), 1);
        EXPECT_EQ(gm().match().score(), 0);
        closeRun();
    }
}

// --- the win ------------------------------------------------------------------------------------

TEST_F(DragonTest, LayerEightDragonWinsAtOnceAndReplayStartsAfresh) {
    gameData saved;
    saved.level = 3;
    boot(saved);
    startDragon();
    gm().invoke("createNowBall", 1.0f);  // as after a drop
    eng::Ref<eng::Object> waiting = gm().nowBall;
    place(7, {-touching(7), kLowY, 0});
    place(7, {touching(7), kLowY, 0});
    ASSERT_TRUE(runUntil([] { return gm().match().gameState() == 1; }, 30));
    EXPECT_FALSE(gm().isInvoking("createNowBall"));  // no further current ball
    EXPECT_EQ(gm().match().score(), 8);
    EXPECT_FALSE(mainManage::instance->object()->activeSelf());  // the HUD hid
    auto dragons = boardDragons();
    ASSERT_EQ(dragons.size(), 1u);
    dragonBallControl* king = dragons[0];
    EXPECT_EQ(king->getLayer(), 8);
    EXPECT_FALSE(king->ballCollider->enabled());
    EXPECT_EQ(king->ballRigidbody->bodyType(), eng::BodyType::Static);
    float scale = king->object()->localScale().x;
    eng::Ref<eng::Object> kingObj(king->object());
    // It glides to the trough's middle keeping its size, then the win screen opens.
    run(62);
    eng::Vec3 mid = gm().getMidBallPos();
    EXPECT_NEAR(kingObj->position().x, mid.x, 1e-3);
    EXPECT_NEAR(kingObj->position().y, mid.y, 1e-3);
    EXPECT_FLOAT_EQ(kingObj->localScale().x, scale);
    ASSERT_TRUE(runUntil([] { return sceneLoaded("winScene"); }, 120));
    EXPECT_EQ(live().level, 4);
    EXPECT_EQ(gm().nowBall, waiting);  // still the one from before the win
    run(5);

    press("winManage.onNextClick");
    run(2);
    EXPECT_FALSE(kingObj);
    EXPECT_TRUE(gm().BallList.empty());
    EXPECT_EQ(gm().match().score(), 0);
    EXPECT_EQ(gm().match().maxDragon(), 0);
    EXPECT_EQ(gm().match().gameState(), 0);
    EXPECT_FALSE(gm().match().readyWin());
    ASSERT_NE(dragon(gm().nowBall), nullptr);
    EXPECT_EQ(dragon(gm().nowBall)->getLayer(), 0);
    EXPECT_TRUE(gm().dragonTrough->activeSelf());
    EXPECT_TRUE(mainManage::instance->object()->activeSelf());
}

// The won round's win flag must not outlive it: a match started afterwards could never fail.
TEST_F(DragonTest, AMatchAfterAWonRoundCanFail) {
    boot();
    startDragon();
    place(7, {-touching(7), kLowY, 0});
    place(7, {touching(7), kLowY, 0});
    ASSERT_TRUE(runUntil([] { return sceneLoaded("winScene"); }, 240));
    run(5);
    press("winManage.onBackClick");
    run(5);
    startDragon();
    EXPECT_FALSE(gm().match().readyWin());
    EXPECT_TRUE(gm().checkFail());
}

TEST_F(DragonTest, LayerEightMadeWhileFailingDoesNotWin) {
    boot();
    startDragon();
    ASSERT_TRUE(gm().checkFail());
    dragonBallControl* late = place(8, {0.4f, kLowY, 0});
    EXPECT_EQ(gm().match().gameState(), -1);
    EXPECT_TRUE(late->ballCollider->enabled());
    EXPECT_EQ(late->ballRigidbody->bodyType(), eng::BodyType::Dynamic);
}

// --- the saved board and the way back ---------------------------------------------------------

TEST_F(DragonTest, DragonMatchLeavesTheSavedNormalBoardAlone) {
    gameData saved;
    saved.BallList = {{0.5f, -3.0f, 2, 0}, {-1.0f, -4.0f, 4, 0}, {1.2f, -2.0f, 0, 1}};
    saved.nowScore = 17;
    saved.levelScore = 9;
    boot(saved);
    startDragon();
    gm().dropNowBall();
    place(1, {-touching(1), kLowY, 0});
    place(1, {touching(1), kLowY, 0});
    run(90);
    press("mainManage.onPauseClick");
    run(1);
    press("pauseManage.onBackClick");
    run(5);
    gameData after = stored();
    ASSERT_EQ(after.BallList.size(), saved.BallList.size());
    for (size_t i = 0; i < saved.BallList.size(); ++i) {
        EXPECT_EQ(after.BallList[i].x, saved.BallList[i].x);
        EXPECT_EQ(after.BallList[i].y, saved.BallList[i].y);
        EXPECT_EQ(after.BallList[i].z, saved.BallList[i].z);
        EXPECT_EQ(after.BallList[i].w, saved.BallList[i].w);
    }
    EXPECT_EQ(after.nowScore, 17);
    EXPECT_EQ(after.levelScore, 9);
    EXPECT_GE(after.maxDragonScore, 2);  // the dragon best is the mode's own
    EXPECT_EQ(after.maxScore, 0);
}

TEST_F(DragonTest, BackToTheMenuClearsTheBoardAndHidesTheTrough) {
    boot();
    startDragon();
    place(5, {-1.0f, kLowY, 0});
    place(3, {1.0f, kLowY, 0});
    press("mainManage.onPauseClick");
    run(1);
    press("pauseManage.onBackClick");
    run(5);
    EXPECT_FALSE(gm().dragonTrough->activeSelf());
    EXPECT_TRUE(gm().BallList.empty());
    EXPECT_FALSE(gm().nowBall);
    EXPECT_EQ(gm().match().maxDragon(), 0);
    EXPECT_EQ(gm().models->childCount(), 0u);
    EXPECT_FALSE(sceneLoaded("mainScene"));
    EXPECT_TRUE(menuManage::instance->object()->activeInTree());
    // A normal match afterwards plays in its own trough, with number balls.
    press("menuManage.onStartClick");
    run(5);
    EXPECT_FALSE(gm().dragonTrough->activeSelf());
    EXPECT_NE(gm().nowTrough, gm().dragonTrough);
    EXPECT_EQ(gameManage::kindOf(gm().nowBall.get()), pieceKind::ball);
}

// --- the dragon HUD of "dragonScene" -------------------------------------------------------------

struct HudCase {
    const char* name;
    int drops, level, colorStock, boomStock, gold;
    // what the HUD shows
    const char* nowLevel;
    float bar;
    const char* colorBadge;
    const char* boomBadge;
};

TEST_F(DragonTest, DragonHudFillsInOnceFromTheRecord) {
    const HudCase cases[] = {
        {"level up at 25", 25, 3, 2, 0, 500, "4", 0.0f, "shengyu", "gold"},
        {"24 drops", 24, 1, 0, 1, 499, "1", 0.96f, "video", "shengyu"},
    };
    for (const HudCase& c : cases) {
        SCOPED_TRACE(c.name);
        gameData saved;
        saved.dropBallNums = c.drops;
        saved.playerLevel = c.level;
        saved.colorToolNum = c.colorStock;
        saved.boomToolNum = c.boomStock;
        saved.goldNum = c.gold;
        saved.maxDragonScore = 12;
        boot(saved);
        ASSERT_NE(dragonGameManage::instance.get(), nullptr);
        dragonGameManage::instance->startGame();
        ASSERT_TRUE(runUntil([] { return dragonMainManage::instance.get() != nullptr; }, 60));
        run(2);
        dragonMainManage& hud = *dragonMainManage::instance.get();
        EXPECT_EQ(hud.nowLevel->text, c.nowLevel);
        EXPECT_EQ(hud.nextLevel->text, std::to_string(std::stoi(c.nowLevel) + 1));
        EXPECT_FLOAT_EQ(hud.bar->fillAmount(), c.bar);
        EXPECT_EQ(hud.nowScore->text, "0");
        EXPECT_EQ(hud.maxScore->text, "<color=#5275ae>最高分数:</color><color=#335799>12</color>");
        nlohmann::ordered_json dump;
        fillDump(dump);
        const auto& screen = dump["screens"]["dragonMainManage"];
        EXPECT_EQ(screen["colorTool"]["badge"], c.colorBadge);
        EXPECT_EQ(screen["boomTool"]["badge"], c.boomBadge);
        if (c.colorStock > 0) {
            EXPECT_EQ(screen["colorTool"]["num"], std::to_string(c.colorStock));
        }
        EXPECT_EQ(stored().playerLevel, std::stoi(c.nowLevel));  // a level-up is saved
        EXPECT_EQ(stored().dropBallNums, c.drops >= 25 ? 0 : c.drops);
        closeRun();
    }
}

TEST_F(DragonTest, DragonHudRaisesTheBestOnlyForAHigherScore) {
    gameData saved;
    saved.maxDragonScore = 5;
    boot(saved);
    dragonGameManage::instance->score = 5;
    live().goldNum = 4321;  // in memory only: shows whether the HUD saves the record
    dragonGameManage::instance->startGame();
    ASSERT_TRUE(runUntil([] { return dragonMainManage::instance.get() != nullptr; }, 60));
    run(2);
    EXPECT_NE(stored().goldNum, 4321);
    EXPECT_EQ(dragonMainManage::instance->nowScore->text, "5");

    dragonGameManage::instance->score = 9;
    dragonMainManage::instance->setNowScore();
    EXPECT_EQ(stored().maxDragonScore, 9);
    EXPECT_NE(dragonMainManage::instance->maxScore->text.find(">9<"), std::string::npos);
}

// --- the driver's view ---------------------------------------------------------------------------

TEST_F(DragonTest, DumpNamesDragonPieces) {
    boot();
    startDragon();
    place(2, {0, kLowY, 0});
    nlohmann::ordered_json dump;
    fillDump(dump);
    EXPECT_EQ(dump["nowBall"]["kind"], "dragon");
    EXPECT_EQ(dump["nowBall"]["layer"], 0);
    EXPECT_EQ(dump["nowBall"]["ballState"], -2);
    ASSERT_EQ(dump["BallList"].size(), 1u);
    EXPECT_EQ(dump["BallList"][0]["kind"], "dragon");
    EXPECT_EQ(dump["BallList"][0]["layer"], 2);
    EXPECT_EQ(dump["BallList"][0]["ballState"], 0);
    EXPECT_EQ(dump["BallList"][0]["isCompositing"], false);
}

}  // namespace
}  // namespace mf
