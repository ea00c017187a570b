#include "app/autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "data/game_data.h"
#include "dragon/dragon_ball_control.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "host/record_host.h"
#include "match/game_manage.h"
#include "scenes/art/art.h"
#include "screens/fail_manage.h"
#include "screens/level_up_manage.h"
#include "screens/main_manage.h"
#include "screens/win_manage.h"

namespace app {

namespace {

// Mixed into --seed, so the bot's sequence differs from the game's for the same seed.
constexpr uint64_t kBotSeedMix = 0x6d65726765626f74ULL;  // "mergebot"
constexpr uint64_t kBotStream = 0x2545f4914f6cdd1dULL;

// How the bot answers rewarded videos: mostly watched, sometimes closed early (the fail
// message), sometimes no ad at all (the error message).
constexpr float kVideoWatched = 0.7f;
constexpr float kVideoAborted = 0.2f;

// Per drop opportunity: how often a tool is taken, or the match paused.
constexpr float kToolChance = 1.0f / 30;
constexpr float kPauseChance = 1.0f / 400;
// Share of drops aimed at a live ball of the current ball's layer (the rest go anywhere),
// and of drops made as a drag rather than a tap.
constexpr float kAimedChance = 0.85f;
constexpr float kDragChance = 0.3f;
constexpr float kAimJitter = 0.35f;
// The current ball's rail (the controller bounds it the same way).
constexpr float kRail = 2.3f;

int64_t residentKb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The most the process has held resident so far (VmHWM), -1 when unknown.
int64_t peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long long kb = -1;
            return status >> kb ? kb : -1;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// "rss 107520 kB, peak 109000 kB, art 96 sprites 47000 kB": tools/memory-figures.sh
// reads this (record-runs.sh drops it, since it differs from build to build).
std::string memoryFigures() {
    mf::art::CacheFigures art = mf::art::cacheFigures();
    return "rss " + std::to_string(residentKb()) + " kB, peak " + std::to_string(peakResidentKb()) +
           " kB, art " + std::to_string(art.sprites) + " sprites " +
           std::to_string(art.bytes / 1024) + " kB";
}

bool isLive(const eng::Object* obj) {
    const mf::boardPiece* p = mf::boardPiece::of(obj);
    return p && p->isBall() && p->ballState == mf::ballStage::live && !p->isCompositing;
}

// The layer of a number ball or dragon ball, -1 for the tools.
int layerOf(const eng::Object* obj) {
    const mf::boardPiece* p = mf::boardPiece::of(obj);
    return p && p->isBall() ? p->getLayer() : -1;
}

bool isTool(const eng::Object* obj) {
    const mf::boardPiece* p = mf::boardPiece::of(obj);
    return p && !p->isBall();
}

uint64_t idOf(const eng::Component* c) {
    return c ? c->object()->id() : 0;
}

}  // namespace

Autoplay::Autoplay(std::string mode, uint64_t seed)
    : mode_(mode == "dragon" ? "dragon" : "normal"), rng_(seed ^ kBotSeedMix, kBotStream) {
    eng::logLine("autoplay: " + mode_ + " mode, seed " + std::to_string(seed));
}

Autoplay::~Autoplay() {
    const Counts& c = counts_;
    eng::logLine("autoplay: done: frames " + std::to_string(c.frames) + ", matches " +
                 std::to_string(c.matchesStarted) + ", taps " + std::to_string(c.taps) +
                 ", tools " + std::to_string(c.tools) + ", stages won " +
                 std::to_string(c.stagesWon) + ", fails " + std::to_string(c.fails) + ", revives " +
                 std::to_string(c.revives) + ", level-ups " + std::to_string(c.levelUps) +
                 ", pauses " + std::to_string(c.pauses) + ", videos " +
                 std::to_string(c.videosWatched) + " watched / " + std::to_string(c.videosAborted) +
                 " aborted / " + std::to_string(c.videosFailed) + " failed, interstitials " +
                 std::to_string(c.interstitials));
    eng::logLine("autoplay: memory at frame " + std::to_string(c.frames) + ": " + memoryFigures());
}

void Autoplay::step() {
    ++frame_;
    counts_.frames = frame_;
    answerHost();
    logSavedRecord();
    logProgress();
    if (mf::gameManage* gm = mf::gameManage::instance.get()) {
        if (gm->match().gameState() == -1 && lastGameState_ != -1) ++counts_.fails;
        lastGameState_ = gm->match().gameState();
    }
    // The second half of a tap or drag: the release, one frame after the press.
    if (releasePending_) {
        eng::engine().input().queuePointer(eng::PointerPhase::Up, releaseAt_);
        releasePending_ = false;
        return;
    }
    // While a video plays the screen that asked for it waits; so does the bot.
    if (videoAnswer_.frame >= 0) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (closeHostOverlays() || handleScreens()) return;
    play();
}

// --- the host activity's part ----------------------------------------------------------

void Autoplay::answerHost() {
    eng::AndroidLayer& android = eng::engine().android();
    if (auto* host = dynamic_cast<mf::RecordHost*>(android.currentActivity())) {
        for (const mf::HostCall& call : host->calls()) {
            if (call.method == "showRewardedVideoAd") {
                float r = rng_.value();
                videoAnswer_.message = r < kVideoWatched ? "SuccessCallback_RewardAd"
                                       : r < kVideoWatched + kVideoAborted
                                           ? "FailCallback_RewardAd"
                                           : "ErrorCallback_RewardAd";
                videoAnswer_.frame = frame_ + rng_.range(20, 150);
            } else if (call.method == "showInterstitialAd") {
                interstitialAnswer_ = {"InterstitialAd_Closed", frame_ + rng_.range(30, 120)};
            }
        }
        // The bot has read them; kept, they would pile up for the whole run.
        host->clearCalls();
    }
    if (videoAnswer_.frame >= 0 && frame_ >= videoAnswer_.frame) {
        const std::string& m = videoAnswer_.message;
        ++(m == "SuccessCallback_RewardAd" ? counts_.videosWatched
           : m == "FailCallback_RewardAd"  ? counts_.videosAborted
                                           : counts_.videosFailed);
        android.sendMessage("NativeBridge", m);
        videoAnswer_ = {};
        think(10, 40);
    }
    if (interstitialAnswer_.frame >= 0 && frame_ >= interstitialAnswer_.frame) {
        ++counts_.interstitials;
        android.sendMessage("NativeBridge", interstitialAnswer_.message);
        interstitialAnswer_ = {};
    }
}

// The desktop host shows its ads and the rating prompt as overlays with buttons of their
// own; a person closes them like any other screen.
bool Autoplay::closeHostOverlays() {
    if (press("desktopHost.onInterstitialClose")) {
        ++counts_.interstitials;
        think(20, 60);
        return true;
    }
    if (available("desktopHost.onRateLater")) {
        press(chance(0.5f) ? "desktopHost.onRateLater" : "desktopHost.onRateClick");
        think(20, 60);
        return true;
    }
    if (available("desktopHost.onVideoClose")) {
        // Mostly watched to the end; now and then given up.
        if (chance(0.002f)) press("desktopHost.onVideoClose");
        return true;
    }
    return false;
}

// --- the log: what was saved, and the memory --------------------------------------------

// One line per change of the saved record, so a crashed run shows what had been saved
// and when.
void Autoplay::logSavedRecord() {
    std::string text = eng::prefs().getString(mf::commonData::kStoreKey);
    if (text == lastSaved_) return;
    lastSaved_ = std::move(text);
    // Saving stores the live record's own text, whose values are then the live record's:
    // printing it again costs less than parsing what was stored.
    mf::gameDataReadResult read;
    const mf::gameData* live = mf::commonData::loaded();
    if (live && live->toJson() == lastSaved_) {
        read.parsed = true;
        read.record = *live;
    } else {
        read = mf::readGameData(lastSaved_);
    }
    const mf::gameData& r = read.record;
    nlohmann::ordered_json j;
    j["frame"] = eng::engine().time().frameCount;
    j["parsed"] = read.parsed;
    j["level"] = r.level;
    j["playerLevel"] = r.playerLevel;
    j["dropBallNums"] = r.dropBallNums;
    j["maxScore"] = r.maxScore;
    j["maxDragonScore"] = r.maxDragonScore;
    j["goldNum"] = r.goldNum;
    j["pieces"] = r.BallList.size();
    eng::logLine("autoplay: saved " + j.dump());
}

void Autoplay::logProgress() {
    int64_t done = eng::engine().time().frameCount;
    if (done == 0 || done % kProgressEvery != 0) return;
    eng::logLine("autoplay: frame " + std::to_string(done) + ", " + memoryFigures() + ", taps " +
                 std::to_string(counts_.taps) + ", stages won " +
                 std::to_string(counts_.stagesWon) + ", fails " + std::to_string(counts_.fails));
}

// --- screens ----------------------------------------------------------------------------

bool Autoplay::handleScreens() {
    return handleLevelUp() || handleFail() || handleWin() || handlePause() ||
           press("storeManage.onBackClick") || press("setManage.onCloseClick") || handleMenu();
}

bool Autoplay::handleLevelUp() {
    mf::levelUpManage* screen = mf::levelUpManage::instance.get();
    if (!screen) return false;
    if (idOf(screen) != levelUpScreen_) {
        levelUpScreen_ = idOf(screen);
        levelUpVideoTried_ = false;
        ++counts_.levelUps;
        think(30, 90);
        return true;
    }
    if (press("levelUpManage.onQuerenClick")) {
        think(20, 60);
        return true;
    }
    if (!available("levelUpManage.onCloseClick")) return false;
    // One try at the reward video per screen; an aborted one leaves the page as it was.
    if (!levelUpVideoTried_ && chance(0.5f)) {
        levelUpVideoTried_ = true;
        press("levelUpManage.onVideoClick");
    } else {
        press("levelUpManage.onCloseClick");
    }
    think(20, 60);
    return true;
}

bool Autoplay::handleFail() {
    mf::failManage* screen = mf::failManage::instance.get();
    if (!screen || !available("failManage.onReviveClick")) return false;
    if (idOf(screen) != failScreen_) {
        failScreen_ = idOf(screen);
        failRevives_ = 0;
        failWaitsOut_ = false;
        think(40, 120);
        return true;
    }
    if (failWaitsOut_) return true;  // the countdown takes the player back to the menu
    if (failRevives_ < 2 && chance(0.8f)) {
        ++failRevives_;
        ++counts_.revives;
        press("failManage.onReviveClick");
    } else if (chance(0.5f)) {
        press("failManage.onBackClick");
    } else {
        failWaitsOut_ = true;
    }
    think(20, 60);
    return true;
}

bool Autoplay::handleWin() {
    mf::winManage* screen = mf::winManage::instance.get();
    if (!screen || !available("winManage.onNextClick")) return false;
    if (idOf(screen) != winScreen_) {
        winScreen_ = idOf(screen);
        ++counts_.stagesWon;
        think(60, 150);
        return true;
    }
    press(chance(0.9f) ? "winManage.onNextClick" : "winManage.onBackClick");
    think(30, 90);
    return true;
}

bool Autoplay::handlePause() {
    if (!available("pauseManage.onContinueClick")) return false;
    float r = rng_.value();
    press(r < 0.6f   ? "pauseManage.onContinueClick"
          : r < 0.7f ? "pauseManage.onCloseClick"
          : r < 0.9f ? "pauseManage.onRePlayClick"
                     : "pauseManage.onBackClick");
    think(20, 60);
    return true;
}

bool Autoplay::handleMenu() {
    const char* start = mode_ == "dragon" ? "menuManage.onDragonClick" : "menuManage.onStartClick";
    if (!press(start)) return false;
    ++counts_.matchesStarted;
    think(30, 60);
    return true;
}

// --- play -------------------------------------------------------------------------------

void Autoplay::play() {
    mf::gameManage* gm = mf::gameManage::instance.get();
    mf::mainManage* hud = mf::mainManage::instance.get();
    if (!gm || !hud || !hud->object()->activeInTree()) return;
    eng::Object* ball = gm->nowBall.get();
    // A drop counts only while a current ball waits and the stage is in play.
    if (!ball || gm->match().gameState() != 0 || gm->match().readyWin()) return;
    if (chance(kPauseChance) && press("mainManage.onPauseClick")) {
        ++counts_.pauses;
        think(30, 90);
        return;
    }
    if (!isTool(ball) && chance(kToolChance)) {
        const char* tool = chance(0.5f) ? "mainManage.onFreeBallClick" : "mainManage.onBoomClick";
        if (press(tool)) {
            ++counts_.tools;
            think(10, 30);
            return;
        }
    }
    tap(chooseDropX());
}

float Autoplay::chooseDropX() {
    mf::gameManage* gm = mf::gameManage::instance.get();
    eng::Object* ball = gm->nowBall.get();
    std::vector<const eng::Object*> live;
    for (const auto& ref : gm->BallList)
        if (const eng::Object* p = ref.get(); p && isLive(p)) live.push_back(p);
    auto highest = [](const eng::Object* a, const eng::Object* b) {
        return a->position().y > b->position().y;
    };
    std::sort(live.begin(), live.end(), highest);
    int layer = layerOf(ball);
    std::vector<const eng::Object*> aims;
    if (layer < 0) {
        // A tool goes onto the top of the pile, where it does the most.
        if (!live.empty()) aims.push_back(live.front());
    } else {
        for (const eng::Object* p : live)
            if (layerOf(p) == layer) aims.push_back(p);
    }
    float x = rng_.range(-kRail, kRail);
    if (!aims.empty() && chance(kAimedChance)) {
        // One of the two highest of them, within reach of the fall.
        const eng::Object* aim = aims[size_t(rng_.range(0, std::min<int>(2, int(aims.size()))))];
        x = aim->position().x + rng_.range(-kAimJitter, kAimJitter);
    }
    return std::clamp(x, -kRail, kRail);
}

void Autoplay::tap(float worldX) {
    eng::Camera* cam = eng::Camera::main();
    mf::gameManage* gm = mf::gameManage::instance.get();
    eng::Object* ball = gm ? gm->nowBall.get() : nullptr;
    if (!cam || !ball) return;
    eng::Vec2 at = cam->worldToScreen({worldX, ball->position().y, 0});
    float y = playAreaY(at);
    if (y < 0) return;
    eng::Input& input = eng::engine().input();
    eng::Vec2 release{at.x, y};
    eng::Vec2 press = release;
    if (chance(kDragChance)) {
        // A drag: pressed elsewhere on the rail, moved over, released.
        eng::Vec2 from = cam->worldToScreen({rng_.range(-kRail, kRail), 0, 0});
        press = {from.x, y};
        input.queuePointer(eng::PointerPhase::Down, press);
        input.queuePointer(eng::PointerPhase::Move, release);
    } else {
        input.queuePointer(eng::PointerPhase::Down, press);
    }
    releasePending_ = true;
    releaseAt_ = release;
    ++counts_.taps;
}

float Autoplay::playAreaY(eng::Vec2 at) {
    eng::UiSystem& ui = eng::engine().ui();
    float h = float(eng::engine().screenHeight());
    // At the current ball's height first; below it if a button covers that spot.
    for (float y : {at.y, 0.45f * h, 0.6f * h, 0.35f * h})
        if (y >= 0 && y < h && dynamic_cast<eng::PointerArea*>(ui.receiverAt({at.x, y}))) return y;
    return -1;
}

// --- helpers ----------------------------------------------------------------------------

const std::vector<eng::Button*>& Autoplay::liveButtons(const char* handler) {
    // Buttons come, go and switch on or off only with a change of the tree.
    if (buttonsEpoch_ != eng::Object::treeEpoch()) {
        buttonsEpoch_ = eng::Object::treeEpoch();
        buttons_.clear();
        for (eng::Button* b : eng::engine().findAll<eng::Button>())
            buttons_[b->handler].push_back(b);
        for (auto& [name, list] : buttons_)
            std::stable_sort(list.begin(), list.end(), [](eng::Button* a, eng::Button* b) {
                return a->object()->id() < b->object()->id();
            });
    }
    live_.clear();
    auto it = buttons_.find(handler);
    if (it != buttons_.end())
        for (eng::Button* b : it->second)
            if (b->canClick()) live_.push_back(b);
    return live_;
}

bool Autoplay::available(const char* handler) {
    return !liveButtons(handler).empty();
}

bool Autoplay::press(const char* handler) {
    const std::vector<eng::Button*>& buttons = liveButtons(handler);
    if (buttons.empty()) return false;
    buttons.front()->click();
    return true;
}

void Autoplay::think(int minFrames, int maxFrames) {
    wait_ = rng_.range(minFrames, maxFrames + 1);
}

bool Autoplay::chance(float p) {
    return rng_.value() < p;
}

}  // namespace app
