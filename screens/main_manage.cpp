/*
 * Runs the HUD of a match: it turns pointer positions into ball moves and drops, shows scores and
 * level, and works the two tools, the pause and the store. Both tools share useTool,
 * toolVideoWatched and spendTool, told apart by a toolInfo entry. Getting a tool and paying for it
 * are separate: a click or a watched video may add stock and asks gameManage to change the ball,
 * while the stock falls in spendTool. Opening another screen hides the HUD, and showMyself or
 * showModel brings it back.
 */
#include "screens/main_manage.h"

#include <string>

#include "data/common_data.h"
#include "data/gold.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "platform/registry.h"

namespace mf {

namespace {

// Which tool a handler works on: its stock field, its button, its ball and its texts.
struct toolInfo {
    // Pointers to members let one function serve either tool: r.*tool.stock reads r.colorToolNum
    // for kColorTool and r.boomToolNum for kBoomTool.
    int gameData::*stock;
    eng::Ref<eng::Object> mainManage::*button;
    void (gameManage::*change)();
    const char* videoStart;    // "freeBallTool_start_" ...
    const char* videoSuccess;  // "freeBallTool_success_" ...
    const char* used;          // "useBallTool_" ...
    const char* report;        // "main_colorTool" ...
};

const toolInfo kColorTool{
    &gameData::colorToolNum, &mainManage::colorTool,  &gameManage::changeFreeBall,
    "freeBallTool_start_",   "freeBallTool_success_", "useBallTool_",
    "main_colorTool"};
const toolInfo kBoomTool{&gameData::boomToolNum, &mainManage::boomTool,   &gameManage::changeBoom,
                         "freeBombTool_start_",  "freeBombTool_success_", "useBombTool_",
                         "main_bombTool"};

// Empty without a gameManage; an event name then closes up, as in "freeBallTool_start__level_3" at
// player level 3.
std::string missionLabel() {
    gameManage* g = gameManage::instance.get();
    return g ? g->getMissionBall() : std::string();
}

// Button reports carry the record's level, while the postFlurry names in the tool functions carry
// playerLevel.
void reportMain(const std::string& button, const char* type) {
    miniManage::ReportButtonEvent("main", button, type, std::to_string(commonData::record().level),
                                  "noraml");
}

// The best score the HUD shows and raises: the dragon best in dragon mode.
int gameData::*bestScore() {
    // Returns which field to use, not its value, so callers can apply it to the record themselves.
    // Without a gameManage it is the normal-mode best.
    gameManage* g = gameManage::instance.get();
    return g && g->match().dragonMode() ? &gameData::maxDragonScore : &gameData::maxScore;
}

// Uses one tool: from stock, bought for gold, or earned by a video.
void useTool(mainManage& hud, const toolInfo& tool) {
    commonFun::soundManage(commonFun::m_audioTypes.button);
    const gameData& r = commonData::record();
    const std::string level = std::to_string(r.playerLevel);
    // A tool in stock is not deducted here: with 2 in stock the count is still 2 after this
    // branch, and spendTool takes one off later.
    if (r.*tool.stock > 0) {
        reportMain(tool.report, "0");
    } else if (enoughGold(mainManage::kToolPrice)) {
        // The bought tool goes into stock before the ball changes, so the later deduction in
        // spendTool has one to take, just as with a tool already owned.
        spendGold(mainManage::kToolPrice);
        commonData::change(
            [&tool](gameData& d) { d.*tool.stock = addWithin(d.*tool.stock, 1, 0, kMaxCount); });
        hud.setTool();
        reportMain(std::string(tool.report) + "_gold", "0");
    } else {
        NativeBridge::Instance()->postFlurry(
            "video", tool.videoStart + missionLabel() + "_level_" + level, "1");
        reportMain(std::string(tool.report) + "_video", "1");
        // The HUD may be gone when a late video outcome arrives: then nothing is granted.
        eng::Ref<mainManage> self(&hud);
        // Both entries are constants that live as long as the program, so the pointer stays valid
        // until the video ends, and its address tells which tool was asked for.
        const toolInfo* t = &tool;
        miniManage::showVideo(
            [self, t] {
                if (mainManage* h = self.get()) {
                    if (t == &kColorTool)
                        h->onFreeBallVideoCallback();
                    else
                        h->onBoomVideoCallback();
                }
            },
            nullptr, nullptr);
        // The ball must not change yet: toolVideoWatched does that once the video has been
        // watched. The other two outcomes have no callback, so the stock stays as it was.
        return;
    }
    // Reached from stock and from a gold purchase alike.
    if (gameManage* g = gameManage::instance.get()) (g->*tool.change)();
}

void toolVideoWatched(mainManage& hud, const toolInfo& tool) {
    const gameData& r = commonData::record();
    NativeBridge::Instance()->postFlurry(
        "video", tool.videoSuccess + missionLabel() + "_level_" + std::to_string(r.playerLevel),
        "2");
    reportMain(std::string(tool.report) + "_video-success", "5");
    commonData::change(
        [&tool](gameData& d) { d.*tool.stock = addWithin(d.*tool.stock, 1, 0, kMaxCount); });
    // Read after the change, so the button shows the new count.
    hud.setToolNum((hud.*tool.button).get(), r.*tool.stock);
    if (gameManage* g = gameManage::instance.get()) (g->*tool.change)();
}

// Takes one tool off the stock, with 0 as the lower bound, and refreshes the count on its button.
void spendTool(mainManage& hud, const toolInfo& tool) {
    const gameData& r = commonData::record();
    NativeBridge::Instance()->postFlurry(
        "normal", tool.used + missionLabel() + "_level" + std::to_string(r.playerLevel), "0");
    reportMain(std::string(tool.report) + "_use", "0");
    commonData::change(
        [&tool](gameData& d) { d.*tool.stock = addWithin(d.*tool.stock, -1, 0, kMaxCount); });
    hud.setToolNum((hud.*tool.button).get(), r.*tool.stock);
}

std::string pointerText(const eng::PointerEvent& e) {
    const char* phase = e.phase == eng::PointerPhase::Down   ? "Down"
                        : e.phase == eng::PointerPhase::Move ? "Move"
                                                             : "Up";
    return "PointerEvent(" + std::string(phase) + ", " + std::to_string(e.position.x) + ", " +
           std::to_string(e.position.y) + ")";
}

}  // namespace

mainManage::mainManage() = default;

void mainManage::onCreate() {
    instance.reset(this);
}

void mainManage::start() {
    setNowScore();
    setMaxScore();
    setLevel();
    showDropCount();
    setTool();
    // A HUD that starts when the match is no longer in play hides at once. The tall-screen step
    // still runs, so the layout and banner page are in place if it is shown later.
    if (gameManage* g = gameManage::instance.get(); g && g->match().gameState() != 0) hideMyself();
    adjustForTallScreen();
}

float mainManage::screenRatio() {
    const eng::Engine& e = eng::engine();
    // Height over width, so 1080 by 1920 gives about 1.78. The casts matter: integer division
    // would give 1.
    return float(e.screenHeight()) / float(e.screenWidth());
}

void mainManage::adjustForTallScreen() {
    const float r = screenRatio();
    // There are three bands: below kTallRatio nothing changes, from there up to kToolAdjustBelow
    // the tools shrink and a banner page is added, and from kToolAdjustBelow on only the banner
    // page is added.
    if (r < kTallRatio) return;
    if (r < kToolAdjustBelow) {
        const struct {
            eng::Object* button;
            float dx;
        } moves[] = {{boomTool.get(), 10}, {colorTool.get(), -10}};
        for (const auto& m : moves) {
            if (!m.button) continue;
            m.button->setLocalScale({0.8f, 0.8f, 0.8f});
            eng::Vec3 p = m.button->localPosition();
            // The offsets add to the current position, so a second run would shift the buttons
            // again: from x 100 the bomb button goes to 110, then 120. start() is the one place
            // that calls this.
            m.button->setLocalPosition({p.x + m.dx, p.y + 20, p.z});
        }
    }
    miniManage::addBannerPage();
    // Closing removes exactly the page added here, even if the screen turned meanwhile.
    bannerPageAdded_ = true;
}

// --- pointer -----------------------------------------------------------------------------

float mainManage::pointerWorldX(const eng::PointerEvent& e) {
    eng::Camera* cam = eng::Camera::main();
    // Without a main camera the ball is steered to world x 0.
    return cam ? cam->screenToWorld(e.position).x : 0.0f;
}

void mainManage::OnPointDown(const eng::PointerEvent& eventData) {
    if (gameManage* g = gameManage::instance.get()) g->moveNowBall(pointerWorldX(eventData));
    eng::traceLine("OnPointDown" + pointerText(eventData));
}

void mainManage::OnPointMove(const eng::PointerEvent& eventData) {
    if (gameManage* g = gameManage::instance.get()) g->moveNowBall(pointerWorldX(eventData));
}

void mainManage::OnPointUp(const eng::PointerEvent& eventData) {
    gameManage* g = gameManage::instance.get();
    if (!g) return;
    // Moves once more before the drop, so the ball falls from where the finger was lifted and not
    // from the last move event.
    g->moveNowBall(pointerWorldX(eventData));
    g->dropNowBall();
}

// --- tools -------------------------------------------------------------------------------

void mainManage::onFreeBallClick() {
    useTool(*this, kColorTool);
}
void mainManage::onBoomClick() {
    useTool(*this, kBoomTool);
}
void mainManage::onFreeBallVideoCallback() {
    toolVideoWatched(*this, kColorTool);
}
void mainManage::onBoomVideoCallback() {
    toolVideoWatched(*this, kBoomTool);
}
void mainManage::costColorTool() {
    spendTool(*this, kColorTool);
}
void mainManage::costBoomTool() {
    spendTool(*this, kBoomTool);
}

// --- texts and bar -----------------------------------------------------------------------

void mainManage::setNowScore() {
    gameManage* g = gameManage::instance.get();
    showScore(g ? g->match().score() : 0, bestScore());
}

void mainManage::setMaxScore() {
    const bool english = miniManage::IsEnglish();
    // bestScore() picks the field for the current mode, and .* reads it from the record.
    showBest(commonData::record().*bestScore(), english);
}

void mainManage::levelUp() {
    // Copied before the level is raised, because the event names both ends of the step: at level 3
    // it sends "levelUp_level3-level4".
    const int p = commonData::record().playerLevel;
    NativeBridge::Instance()->postFlurry(
        "normal", "levelUp_level" + std::to_string(p) + "-level" + std::to_string(p + 1), "0");
    matchModel::raisePlayerLevel();
    setLevel();
    // The level-up screen calls showMyself when it closes, provided the match is still in play.
    hideMyself();
    commonFun::openScene("levelUpScene");
}

// --- pause and store ---------------------------------------------------------------------

void mainManage::onPauseClick() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
    // Freezes the match. Hiding the HUD next also makes pauseRunningMatch return false while the
    // pause screen is up, since it requires an active HUD.
    eng::engine().setTimeScale(0);
    hideMyself();
    if (eng::Object* p = pauseView.get()) p->setActive(true);
}

void mainManage::onStoreClick() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
    hideMyself();
    // The match's models are hidden along with the HUD while the store is open; showModel restores
    // both.
    if (gameManage* g = gameManage::instance.get())
        if (eng::Object* m = g->models.get()) m->setActive(false);
    commonFun::openScene("storeScene");
}

void mainManage::showModel() {
    if (gameManage* g = gameManage::instance.get())
        if (eng::Object* m = g->models.get()) m->setActive(true);
    showMyself();
}

// --- show, hide, close -------------------------------------------------------------------

void mainManage::showMyself() {
    object()->setActive(true);
    // The player level may have changed while the HUD was hidden, so its display is refreshed on
    // each return.
    setLevel();
}

void mainManage::hideMyself() {
    object()->setActive(false);
}

void mainManage::closeMyself() {
    if (closed_) return;  // one unload and one banner page per HUD
    closed_ = true;
    if (eng::Scene* s = object()->scene()) commonFun::closeScene(s->name());
    // On a screen below kTallRatio no page was added and the flag is still false, so none is taken
    // off.
    if (bannerPageAdded_) {
        bannerPageAdded_ = false;
        miniManage::deleteBannerPage();
    }
}

void touchEvent::onPointerEvent(const char* what) {
    // Leaves only a trace; the ball is steered by the OnPoint methods of mainManage.
    eng::traceLine(std::string("touchEvent ") + what + " " + object()->name());
}

}  // namespace mf

namespace mf {
namespace {

const RegisterScreenDump kDump("mainManage", []() -> nlohmann::ordered_json {
    mainManage* m = mainManage::instance.get();
    if (!m) return nullptr;
    nlohmann::ordered_json j = m->dumpDisplay();
    // The tools shrink on tall screens.
    if (m->colorTool) j["colorTool"]["scale"] = m->colorTool->localScale().x;
    if (m->boomTool) j["boomTool"]["scale"] = m->boomTool->localScale().x;
    // Reports the view's own active flag, and false when no pause view is set.
    j["pauseView"] = m->pauseView && m->pauseView->activeSelf();
    return j;
});

}  // namespace
}  // namespace mf
