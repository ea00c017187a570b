// The services one run of the game shares and the state they keep: the ads relay (what
// miniManage answers from), the bridge to the host activity, and the sound player. The
// installer makes one for each run (installGame, through makeGameContext); a test makes
// its own the same way, so nothing of an earlier run reaches the next. The services'
// operations keep the names the rules give them (miniManage::showVideo,
// NativeBridge::Instance(), commonFun::soundManage) and work on the context in use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ref.h"

namespace mf {

class NativeBridge;
class audioManage;

// The game's common callback: no parameters, no result.
using EventCallBack = std::function<void()>;

class gameContext {
public:
    gameContext() = default;
    // Takes the bridge it made with it (its object survives scene loads otherwise).
    ~gameContext();
    gameContext(const gameContext&) = delete;
    gameContext& operator=(const gameContext&) = delete;

    // The context in use: the last one made, or a default one before any.
    static gameContext& current();

    // The ads and report relay, as at start-up: on the device, no debug, no banner page,
    // no toast hook and no stored video callbacks.
    struct adsRelay {
        bool onOS = true;      // the game runs inside the host activity
        bool onDebug = false;  // toasts go to the in-game toast screen
        // Callbacks of the latest showVideo; replaced by the next one, never emptied.
        EventCallBack videoSuccessCallback;
        EventCallBack videoFailCallback;
        EventCallBack videoErrorCallback;
        int32_t bannerPage = 0;  // open screens that want the banner
        // Set by the in-game toast screen while it lives: shows `msg`, false when it cannot.
        bool (*toastHook)(const std::string& msg) = nullptr;
        int toldEnglish = -1;  // the last IsEnglish answer: -1 none, 0 no, 1 yes
    };
    adsRelay ads;
    // The one bridge, made on first use (NativeBridge::Instance()).
    eng::Ref<NativeBridge> bridge;
    // The sound player, found by name on first use and again once its object is gone.
    eng::Ref<audioManage> audioPlayer;

private:
    friend std::unique_ptr<gameContext> makeGameContext();
    static gameContext*& inUse();
};

// A fresh context, in use from now on; the one before it stops being used and its bridge
// goes (its owner still destroys it). The installer's way, and a test's.
std::unique_ptr<gameContext> makeGameContext();

}  // namespace mf
