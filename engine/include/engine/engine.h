// The engine: one object that owns every system and runs frames in a fixed order.
// Game code reaches the engine through this header alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/android.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/rect.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/template.h"
#include "engine/time.h"

namespace eng {

class AudioDevice;
class GfxDevice;
class PhysicsWorld;
class TweenManager;
class RenderSystem;
class UiSystem;

struct EngineConfig {
    bool headless = true;
    int width = 750, height = 1334;  // screen pixels (window: initial size)
    std::string title = "mergefall";
    Image icon;               // the window's picture for the desktop; empty: the system's default
    bool audio = true;        // false: silent device even in a window
    bool fullscreen = false;  // window: start filling the screen
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool init(const EngineConfig& config, std::string* error = nullptr);
    void shutdown();

    // One frame, in the order documented in ARCHITECTURE.md. In a window the frame
    // lasts as long as it really took (clamped); headless it lasts exactly 1/60 s.
    void runFrame();
    // True from the start of runFrame until its store writers have run.
    bool inFrame() const { return inFrame_; }
    // Code that keeps its changes back while a frame runs and then puts them into the
    // store: run when the frame ends (after everything else in it), before the store is
    // written on going to the background, and at shutdown.
    void addStoreWriter(std::function<void()> writer);
    void clearStoreWriters() { storeWriters_.clear(); }
    // Window main loop until quit; polls platform events and paces to the frame rate.
    void runWindowLoop(const std::function<bool()>& perFrame = {});
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool headless() const { return config_.headless; }

    // --- the app's life on the device ------------------------------------------------
    // The app goes to the background (phone) or its window is minimised (desktop): the
    // store's pending changes are written before this returns, sound pauses, and the
    // listeners hear `true` (the game pauses a running match). Foreground resumes the
    // sound and tells the listeners `false`. Game thread; repeated calls do nothing.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }
    void addLifecycleListener(std::function<void(bool background)> listener);
    void clearLifecycleListeners() { lifecycle_.clear(); }
    // A full-screen ad of the game's own is up: no game frame runs (no updates, physics,
    // timers, tweens, effects, scene loading; the scaled and unscaled clocks stand still)
    // and sound pauses. Input still reaches the UI, the host activity still updates and
    // its messages are delivered, frames are still drawn, and the wall clock goes on.
    void holdGame(bool held);
    // The device's audio focus (a phone's: a call or another app's sound took it): the
    // game's sound pauses while it is lost. Kept from call to call; logged on a change.
    void setAudioFocus(bool has);
    bool audioFocus() const { return audioFocus_; }
    bool gameHeld() const { return held_; }
    // The frame's real length, held or not: what a host's overlay counts down with.
    float frameSeconds() const { return float(frameDt_); }

    // The window lost the input focus (desktop) or the activity did (a phone's
    // notification shade, an incoming call, a dialog over it): logged, and the handler
    // runs (the game pauses a match in play). Game thread. Gaining it back does nothing:
    // the player goes on from the pause screen.
    void loseFocus();
    void setFocusLostHandler(std::function<void()> handler) { focusLost_ = std::move(handler); }

    // The window fills the screen or not; F11 and Alt+Enter toggle it (neither reaches the
    // game as a key). The listener hears each change the player makes, to remember it.
    // Headless: never full screen, and setting it does nothing.
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setFullscreenListener(std::function<void(bool on)> listener) {
        fullscreenListener_ = std::move(listener);
    }

    // Runs once in a frame in which "back" (the phone's back key) or "escape" was
    // pressed, after input and before the host's messages; not while the game is held.
    void setBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }

    // --- systems ----------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    SceneLoader& scenes() { return *scenes_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    RenderSystem& render() { return *render_; }
    UiSystem& ui() { return *ui_; }
    Input& input() { return input_; }
    AudioDevice& audio() { return *audio_; }
    // Replaces the sound output (after init), stopping the old one: for tools that
    // record what the mixer makes of a session.
    void setAudioDevice(std::unique_ptr<AudioDevice> device);
    AndroidLayer& android() { return android_; }
    GfxDevice* window() { return window_.get(); }  // null headless

    // Screen size in pixels: the game's frame in the window's drawable size, or in the
    // configured size headless.
    int screenWidth() const;
    int screenHeight() const;
    void setScreenSize(int w, int h);
    // A portrait game in a wider window: with `maxAspect` (width / height) above 0, a window
    // wider than that lays the game out in a centred frame of that aspect, and the frame is
    // the screen the game reads; pointer positions are relative to it. The sides continue
    // `sides` (or show the camera's background without one): the picture as a backdrop
    // covering the frame shows it (centred, keeping its shape, `sidesCover` times the least
    // size that covers), repeated outwards mirrored, so it runs on past the frame's edges
    // without a seam. 0: the whole window.
    void setPortraitFrame(float maxAspect, SpritePtr sides = nullptr, float sidesCover = 1);
    // The frame in window pixels (the whole window when not framed).
    Rect frameRect() const;
    // Pixels at each edge of the screen that a notch, a rounded corner or the system's bars
    // cover; every screen keeps its buttons and texts clear of them (UiSafeArea). Zero
    // unless the host reports some. Each is kept within half the screen.
    struct SafeArea {
        int top = 0, right = 0, bottom = 0, left = 0;
    };
    void setSafeArea(const SafeArea& insets);
    void setSafeArea(int top, int bottom) { setSafeArea(SafeArea{top, 0, bottom, 0}); }
    const SafeArea& safeArea() const { return safe_; }
    int safeAreaTop() const { return safe_.top; }
    int safeAreaBottom() const { return safe_.bottom; }

    // Live, active object by name, searched depth-first through the loaded scenes.
    Object* findObject(const std::string& name) const;
    // Every live component of type T in the loaded scenes (active ones unless asked).
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachRoot([&](Object& r) { r.collectInTree<T>(out, includeInactive); });
        return out;
    }

    // Renders the current state offscreen now and returns the pixels of the whole window
    // (the frame and its sides).
    Image screenshot();
    // Calls `cb` with the drawn frame (the game's frame only) at the end of this frame.
    void captureAtEndOfFrame(std::function<void(const Image&)> cb);

    // --- engine-internal ----------------------------------------------------------
    void scheduleTimer(Component* c, const std::string& name, float delay);
    void cancelTimers(const Component* c, const std::string* name);
    bool hasTimer(const Component* c, const std::string& name) const;
    // Timers still to run, of live components.
    size_t pendingTimerCount() const;
    void queueFree(std::shared_ptr<Object> obj);
    void queueFreeComponent(Object* owner);
    uint64_t nextObjectId() { return ++objectIds_; }
    void forEachRoot(const std::function<void(Object&)>& fn) const;
    // Objects being built by a template or scene builder wake when it finishes.
    void beginConstruction() { ++constructionDepth_; }
    void endConstruction(Object* root);
    bool constructing() const { return constructionDepth_ > 0; }
    void wakeComponent(Component* c);  // onCreate + onActivate as due
    void wakeTreeOf(Object* root);
    void destroyObject(Object* obj);
    void destroyComponent(Component* c);
    // Starts every created, active component not started yet. Input reaches components
    // only after their `start`, as in the frame's own pass; clicks made between frames
    // (the automation driver, autoplay) call this first.
    void startPendingComponents();

private:
    struct Timer {
        Ref<Component> target;
        std::string name;
        double due;
        uint64_t seq;
    };
    void runStarts();
    void startEach(const std::vector<Component*>& components);  // those not started yet
    void runUpdates();
    bool stillActive(const Component* c) const;
    void runPhysics();
    void runTimers();
    void runGui();
    void renderFrame();
    // The game's frame and the sides around it, into a device of the window's size.
    void drawWindow(GfxDevice& gfx);
    void drawFrameSides(GfxDevice& gfx);  // a portrait frame's sides in a wider window
    int windowWidth() const;
    int windowHeight() const;
    void runHeldFrame(double dt);
    void updateAudioPause();
    void endFrame();
    void collectActive(std::vector<Component*>& out) const;
    void pumpPlatformEvents();

    EngineConfig config_;
    Time time_;
    ManualClock clock_;
    std::unique_ptr<SceneLoader> scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<GfxDevice> window_;
    std::function<void(bool)> fullscreenListener_;
    std::unique_ptr<GfxDevice> offscreen_;
    Input input_;
    AndroidLayer android_;
    std::vector<Timer> timers_;
    std::vector<Timer> firing_;                   // the timers being run this frame
    std::vector<Component*> frameComponents_;     // active components, taken once a frame
    uint64_t snapshotEpoch_ = 0;                  // the tree epoch frameComponents_ shows
    std::vector<Component*> updaters_, drawers_;  // of those, with an update / beforeDraw
    bool startsLeft_ = true;                      // the start pass has not been through it
    std::vector<Component*> pendingScratch_;      // the early start pass's own snapshot
    bool startingPending_ = false;                // no re-entry from a start hook's click
    mutable std::vector<Object*> walkStack_;      // scratch of the hierarchy walk
    uint64_t timerSeq_ = 0;
    std::vector<std::shared_ptr<Object>> freeList_;
    bool componentsToPurge_ = false;
    std::vector<Object*> purgeOwners_;
    std::vector<std::function<void(const Image&)>> captures_;
    uint64_t objectIds_ = 0;
    int constructionDepth_ = 0;
    double physicsAccumulator_ = 0;
    double frameDt_ = 0;
    double unscaledFrames_ = 0,
           scaledFrames_ =
               0;  // headless clocks, in frames  // this frame's unscaled duration, in double
    int screenW_ = 750, screenH_ = 1334;
    float frameAspect_ = 0;
    SpritePtr frameSides_;
    float frameSidesCover_ = 1;
    SafeArea safe_;
    std::function<void()> focusLost_;
    bool audioFocus_ = true;
    bool quitRequested_ = false;
    bool presented_ = true;  // the last window frame was drawn and shown (not the same again)
    bool background_ = false, held_ = false;
    std::vector<std::function<void(bool)>> lifecycle_;
    std::vector<std::function<void()>> storeWriters_;
    bool inFrame_ = false;
    void runStoreWriters();
    std::function<void()> backHandler_;
    bool initialized_ = false;
    uint64_t lastCounter_ = 0;
};

// The one engine of the process.
Engine& engine();

}  // namespace eng
