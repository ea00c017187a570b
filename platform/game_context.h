// The services one run of the game shares and the state they keep: the saved record, the
// ads relay (what miniManage answers from), the bridge to the host activity, the sound
// player and the screen flow (opening and closing screen scenes, screen sounds, the
// reward-coin burst). The installer makes one for each run (installGame, through
// makeGameContext); a test makes its own the same way, so nothing of an earlier run
// reaches the next. The services' operations keep the names the rules give them
// (commonData::record, miniManage::showVideo, NativeBridge::Instance(), soundManage) and
// work on the context in use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/common_data.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "platform/audio_manage.h"

namespace eng {
class Object;
}

namespace mf {

class NativeBridge;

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
    // The saved record (what commonData::record() and change() reach while this context is
    // in use): none loaded until first asked for, as right after a launch.
    commonData saved;
    // The one bridge, made on first use (NativeBridge::Instance()).
    eng::Ref<NativeBridge> bridge;
    // The sound player, found by name on first use and again once its object is gone.
    eng::Ref<audioManage> audioPlayer;

    // --- the screen flow --------------------------------------------------------------

    // Starts an additive load and returns at once; the scene appears in a later frame.
    void openScene(const std::string& sceneName);
    // Unloads the named scene at the end of the frame.
    void closeScene(const std::string& sceneName);

    // Plays the named effect ("button", "win", "fail", "comBall", "down"; exact case)
    // unless sound is switched off in the saved record.
    void soundManage(const std::string& audioType);
    static inline const audioTypes m_audioTypes{};

    // Bursts `num` copies of `obj` out of `startpos` under `parent` and flies them to
    // `endpos` (world units of the parent's canvas). `onecallfunc` runs as each coin
    // lands; `allcallfunc` when the coin created last lands.
    void getRewardAni(eng::Vec2 startpos, eng::Vec2 endpos, const eng::Template& obj,
                      eng::Object* parent, int num, EventCallBack onecallfunc,
                      EventCallBack allcallfunc);
    static float get3dDis(eng::Vec3 p0, eng::Vec3 p1);

    // --- the run's screens and board controllers --------------------------------------

    // The one holder of kind T (the board, the HUD, a screen, the wallet, ...), or null
    // when none was made in this context or it is gone (destroyed, or its scene unloaded).
    // The context knows no kind: each holder puts itself in when made (place(this)), and
    // reaching it reads as its kind's instance() in the layer that declares it.
    template <class T>
    T* find() const {
        const size_t i = slotOf<T>();
        if (i >= holders_.size()) return nullptr;
        const holderSlot& slot = holders_[i];
        return slot.alive && *slot.alive ? static_cast<T*>(slot.holder) : nullptr;
    }
    // Makes `holder` the one of its kind from now on (a later one replaces it).
    template <class T>
    void place(T* holder) {
        placeAs<T>(holder, holder ? holder->liveToken() : nullptr);
    }
    // The same for an interface a lower layer declares and `holder` implements (the board's
    // matchHud, ...): found while `alive` holds true.
    template <class T>
    void placeAs(T* holder, eng::LiveToken alive) {
        const size_t i = slotOf<T>();
        if (i >= holders_.size()) holders_.resize(i + 1);
        holders_[i] = {holder, holder ? std::move(alive) : nullptr};
    }

private:
    friend std::unique_ptr<gameContext> makeGameContext();
    static gameContext*& inUse();

    struct holderSlot {
        void* holder = nullptr;
        eng::LiveToken alive;
    };
    // A slot number for each kind, given out in the order kinds are first asked for.
    static size_t nextSlot();
    template <class T>
    static size_t slotOf() {
        static const size_t slot = nextSlot();
        return slot;
    }
    std::vector<holderSlot> holders_;
};

// A fresh context, in use from now on; the one before it stops being used and its bridge
// goes (its owner still destroys it). The installer's way, and a test's.
std::unique_ptr<gameContext> makeGameContext();

}  // namespace mf
