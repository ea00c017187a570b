#include "engine/engine.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/gfx.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;
constexpr float kMaxWindowDelta = 0.1f;  // a stall must not explode physics
constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr double kTimeEpsilon = 1e-7;  // 60 × (1/60) must reach 1 s
}  // namespace

Engine& engine() {
    if (!gEngine) gEngine = new Engine();  // lives for the process, like the platform's
    return *gEngine;
}

int64_t Time::wallClockMs() const {
    const Engine& e = engine();
    if (e.headless()) return 1767225600000 + int64_t((unscaledTime + heldTime) * 1000.0 + 0.5);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Engine::Engine()
    : scenes_(std::make_unique<SceneLoader>()),
      physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<TweenManager>()),
      render_(std::make_unique<RenderSystem>()),
      ui_(std::make_unique<UiSystem>()),
      audio_(makeAudioDevice(true)) {
    gEngine = this;
}

Engine::~Engine() {
    if (gEngine == this) gEngine = nullptr;
}

bool Engine::init(const EngineConfig& config, std::string* error) {
    config_ = config;
    screenW_ = config.width;
    screenH_ = config.height;
    if (!config.headless) {
        // The phone's back key arrives as a key, not as the end of the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // A portrait game: the phone's activity turns to portrait only, whatever the
        // window's shape (SDL otherwise asks for every orientation it allows).
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        // Without a display SDL falls back to drivers that show nothing; a window nobody
        // can see is no window. Asked for by name, they are the caller's choice.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            if (error) *error = "no display to open a window on";
            return false;
        }
        // A phone-shaped window must fit the desktop: shrink it, keeping its shape.
        int w = config.width, h = config.height;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && h > mode.h * 9 / 10) {
            float k = float(mode.h) * 0.9f / float(h);
            w = std::max(1, int(float(w) * k));
            h = std::max(1, int(float(h) * k));
        }
        std::string err;
        window_ = GfxDevice::createWindow(config.title, w, h, &err);
        if (!window_) {
            if (error) *error = "cannot open the window: " + err;
            return false;
        }
        window_->setIcon(config.icon);
        if (config.fullscreen) window_->setFullscreen(true);
        screenW_ = window_->width();
        screenH_ = window_->height();
        // The phone may suspend the app right after this event: the save is written in
        // the watch, before the event is even queued for the game.
        SDL_AddEventWatch(
            [](void*, SDL_Event* ev) {
                if (ev->type == SDL_APP_WILLENTERBACKGROUND) prefs().flush();
                return 0;
            },
            nullptr);
    }
    audio_ = makeAudioDevice(config.headless || !config.audio);
    lastCounter_ = SDL_GetPerformanceCounter();
    initialized_ = true;
    return true;
}

void Engine::setAudioDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    if (audio_) audio_->stopAll();
    audio_ = std::move(device);
}

void Engine::shutdown() {
    if (!initialized_) return;
    runStoreWriters();
    // Free every scene's objects while the systems they use still exist.
    while (!scenes_->scenes().empty()) {
        auto op = scenes_->unloadSceneAsync(scenes_->scenes().front()->name());
        if (!op) break;
        scenes_->advance();
    }
    freeList_.clear();
    audio_->stopAll();
    window_.reset();
    offscreen_.reset();
    initialized_ = false;
}

int Engine::windowWidth() const {
    return window_ ? window_->width() : screenW_;
}
int Engine::windowHeight() const {
    return window_ ? window_->height() : screenH_;
}
int Engine::screenWidth() const {
    return int(frameRect().w);
}
int Engine::screenHeight() const {
    return int(frameRect().h);
}

void Engine::setPortraitFrame(float maxAspect, SpritePtr sides, float sidesCover) {
    frameAspect_ = std::max(0.0f, maxAspect);
    frameSides_ = std::move(sides);
    frameSidesCover_ = std::max(1.0f, sidesCover);
}

Rect Engine::frameRect() const {
    const int w = windowWidth(), h = windowHeight();
    if (frameAspect_ <= 0 || float(w) <= float(h) * frameAspect_ + 0.5f)
        return {0, 0, float(w), float(h)};
    const int fw = std::max(1, int(std::lround(float(h) * frameAspect_)));
    // Whole pixels: the frame starts on a pixel edge.
    return {float((w - fw) / 2), 0, float(fw), float(h)};  // NOLINT(bugprone-integer-division)
}

void Engine::setSafeArea(const SafeArea& insets) {
    const int halfH = screenHeight() / 2, halfW = screenWidth() / 2;
    safe_.top = std::clamp(insets.top, 0, halfH);
    safe_.bottom = std::clamp(insets.bottom, 0, halfH);
    safe_.left = std::clamp(insets.left, 0, halfW);
    safe_.right = std::clamp(insets.right, 0, halfW);
}

void Engine::setScreenSize(int w, int h) {
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
}

// --- the frame -------------------------------------------------------------------

void Engine::runFrame() {
    // Whatever way the frame ends, the writers run last, out of the frame: what they
    // cause is written at once.
    struct EndOfFrame {
        Engine& e;
        ~EndOfFrame() {
            e.inFrame_ = false;
            e.runStoreWriters();
        }
    } end{*this};
    inFrame_ = true;
    // 1. Time.
    // Headless clocks count frames and divide, so 3000 frames are exactly 50 s; a
    // window accumulates measured seconds.
    double dt = clock_.step;
    if (window_) {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        dt = std::clamp(dt, 0.0, double(kMaxWindowDelta));
    }
    if (held_) {
        runHeldFrame(dt);
        return;
    }
    if (window_) {
        time_.unscaledTime += dt;
        time_.time += dt * time_.timeScale;
    } else {
        unscaledFrames_ += 1;
        scaledFrames_ += time_.timeScale;
        time_.unscaledTime = unscaledFrames_ / clock_.framesPerSecond;
        time_.time = scaledFrames_ / clock_.framesPerSecond;
    }
    frameDt_ = dt;
    time_.unscaledDeltaTime = float(dt);
    time_.deltaTime = float(dt * time_.timeScale);

    // 2. Input events: platform, then pointer dispatch to the UI.
    pumpPlatformEvents();
    input_.beginFrame();
    std::vector<PointerEvent> pointer = input_.takePointerEvents();
    if (!pointer.empty()) startPendingComponents();
    for (const PointerEvent& e : pointer) {
        input_.applyPointer(e);
        ui_->dispatch(e);
    }
    if (backHandler_ && (input_.keyPressed("back") || input_.keyPressed("escape"))) backHandler_();
    // 3. Messages from the host activity.
    if (auto* a = android_.currentActivity()) a->update();
    android_.deliver();
    // 4. Per-frame hooks (first activations first).
    runStarts();
    runUpdates();
    // 5. Fixed physics steps with their contact and trigger reports.
    runPhysics();
    // 6. Due timers, 7. tweens, 8. effects.
    runTimers();
    tweens_->update(time_.deltaTime, time_.unscaledDeltaTime);
    render_->simulate(time_.deltaTime);
    // 9. GUI pass, 10. render.
    runGui();
    renderFrame();
    // 11. End of frame.
    endFrame();
}

// Only what the ad over the game needs: its input, its host's update and messages, and
// the picture. Nothing of the game moves, plays or loads.
void Engine::runHeldFrame(double dt) {
    frameDt_ = dt;
    time_.heldTime += dt;
    time_.unscaledDeltaTime = 0;
    time_.deltaTime = 0;
    pumpPlatformEvents();
    input_.beginFrame();
    for (const PointerEvent& e : input_.takePointerEvents()) {
        input_.applyPointer(e);
        ui_->dispatch(e);
    }
    if (auto* a = android_.currentActivity()) a->update();
    android_.deliver();
    renderFrame();
}

void Engine::holdGame(bool held) {
    if (held == held_) return;
    held_ = held;
    logLine(held ? "app: the game is held under a full-screen ad" : "app: the game goes on");
    updateAudioPause();
}

void Engine::enterBackground() {
    if (background_) return;
    background_ = true;
    logLine("app: to the background");
    // The phone may end the process without another word once it is in the background.
    runStoreWriters();
    prefs().flush();
    updateAudioPause();
    for (const auto& listener : std::vector(lifecycle_)) listener(true);
}

void Engine::enterForeground() {
    if (!background_) return;
    background_ = false;
    logLine("app: back in the foreground");
    updateAudioPause();
    for (const auto& listener : std::vector(lifecycle_)) listener(false);
}

void Engine::loseFocus() {
    logLine("app: focus lost");
    if (focusLost_) focusLost_();
}

void Engine::addStoreWriter(std::function<void()> writer) {
    storeWriters_.push_back(std::move(writer));
}

void Engine::runStoreWriters() {
    for (const auto& writer : std::vector(storeWriters_)) writer();
}

void Engine::addLifecycleListener(std::function<void(bool)> listener) {
    lifecycle_.push_back(std::move(listener));
}

void Engine::setAudioFocus(bool has) {
    if (has == audioFocus_) return;
    audioFocus_ = has;
    logLine(has ? "app: audio focus back; sound goes on" : "app: audio focus lost; sound paused");
    updateAudioPause();
}

void Engine::updateAudioPause() {
    audio_->setPaused(background_ || held_ || !audioFocus_);
}

void Engine::pumpPlatformEvents() {
    if (!window_) return;
    SDL_Event ev;
    // Pointer positions are the game's: relative to its frame in the window.
    const Rect frame = frameRect();
    const Vec2 origin{frame.x, frame.y};
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    input_.queuePointer(PointerPhase::Down,
                                        window_->toPixels(ev.button.x, ev.button.y) - origin);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    input_.queuePointer(PointerPhase::Move,
                                        window_->toPixels(ev.motion.x, ev.motion.y) - origin);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    input_.queuePointer(PointerPhase::Up,
                                        window_->toPixels(ev.button.x, ev.button.y) - origin);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p = Vec2{ev.tfinger.x * float(windowWidth()),
                              ev.tfinger.y * float(windowHeight())} -
                         origin;
                PointerPhase ph = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                  : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
                input_.queueTouch(ph, p, int64_t(ev.tfinger.fingerId));
                break;
            }
            case SDL_KEYDOWN:
                if (!ev.key.repeat &&
                    (ev.key.keysym.sym == SDLK_F11 ||
                     ((ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) &&
                      (ev.key.keysym.mod & KMOD_ALT)))) {
                    const bool on = !fullscreen();
                    setFullscreen(on);
                    if (fullscreen() == on && fullscreenListener_) fullscreenListener_(on);
                } else if (!ev.key.repeat) {
                    switch (ev.key.keysym.sym) {
                        case SDLK_LEFT:
                            input_.queueKey("left");
                            break;
                        case SDLK_RIGHT:
                            input_.queueKey("right");
                            break;
                        case SDLK_SPACE:
                            input_.queueKey("space");
                            break;
                        case SDLK_ESCAPE:
                            input_.queueKey("escape");
                            break;
                        case SDLK_RETURN:
                            input_.queueKey("enter");
                            break;
                        case SDLK_AC_BACK:
                            input_.queueKey("back");
                            break;
                        case SDLK_F12:
                            input_.queueKey("f12");
                            break;
                        default:
                            break;
                    }
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_->handleResize();
                // Uncovered: the window system may have lost the frame it showed.
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) window_->redrawNext();
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (ev.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
                break;
            default:
                break;
        }
    }
}

void Engine::forEachRoot(const std::function<void(Object&)>& fn) const {
    // Scenes in load order, then the objects that survive scene loads.
    for (size_t i = 0; i < scenes_->scenes().size(); ++i) {
        Scene* s = scenes_->scenes()[i].get();
        for (size_t j = 0; j < s->roots().size(); ++j) {
            auto keep = s->roots()[j];
            if (keep->alive()) fn(*keep);
        }
    }
    Scene* p = scenes_->persistentScene();
    for (size_t j = 0; j < p->roots().size(); ++j) {
        auto keep = p->roots()[j];
        if (keep->alive()) fn(*keep);
    }
}

void Engine::collectActive(std::vector<Component*>& out) const {
    out.clear();
    std::vector<Object*>& stack = walkStack_;
    forEachRoot([&](Object& root) {
        stack.push_back(&root);
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (!o->alive() || !o->activeSelf()) continue;
            for (auto& c : o->components())
                if (c->alive() && c->enabled() && c->wantsFramePass()) out.push_back(c.get());
            for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
        }
    });
}

// One snapshot of the active components serves the start, update and GUI passes, and
// is kept from frame to frame until the tree changes (any create, destroy, activation,
// reparenting, reorder, enable or new component). Raw pointers are safe for the whole
// frame: destroyed objects and components are freed only at its end, a destroy makes
// the next frame walk again, and each pass checks liveness and activity again.
// Components made during the frame are not started yet, so none of the passes would
// run them anyway; they join the next frame's snapshot.
//
// Of the snapshot, the update and GUI passes walk only the components that had the hook
// when it was taken (a component is found to lack one only once, never the reverse),
// and once the start pass has been through it, the snapshot holds nothing left to start
// until the tree changes (waking, enabling and activating all change it).
void Engine::runStarts() {
    if (Object::treeEpoch() != snapshotEpoch_) {
        collectActive(frameComponents_);
        snapshotEpoch_ = Object::treeEpoch();
        updaters_.clear();
        drawers_.clear();
        for (Component* c : frameComponents_) {
            if (!c->noUpdate_) updaters_.push_back(c);
            if (!c->noBeforeDraw_) drawers_.push_back(c);
        }
        startsLeft_ = true;
    }
    if (!startsLeft_) return;
    startEach(frameComponents_);
    startsLeft_ = false;
}

void Engine::startPendingComponents() {
    if (startingPending_) return;
    startingPending_ = true;
    collectActive(pendingScratch_);
    startEach(pendingScratch_);
    pendingScratch_.clear();
    startingPending_ = false;
}

void Engine::startEach(const std::vector<Component*>& components) {
    for (Component* c : components) {
        if (c->started_ || !c->awoken_ || !c->isLive()) continue;
        c->started_ = true;
        c->start();
    }
}

// Every component of the snapshot was active and enabled when it was taken, and stays
// so until the tree changes: only then is each one asked again.
bool Engine::stillActive(const Component* c) const {
    return Object::treeEpoch() == snapshotEpoch_ || c->isLive();
}

void Engine::runUpdates() {
    for (Component* c : updaters_)
        if (c->started_ && !c->noUpdate_ && stillActive(c)) c->update();
}

void Engine::runGui() {
    for (Component* c : drawers_)
        if (c->started_ && !c->noBeforeDraw_ && stillActive(c)) c->beforeDraw();
}

void Engine::runPhysics() {
    if (time_.timeScale <= 0) return;
    physicsAccumulator_ += frameDt_ * time_.timeScale;
    float frameDelta = time_.deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime &&
           steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        // Contact handlers see the step as their Δt.
        time_.deltaTime = time_.fixedDeltaTime;
        physics_->step(time_.fixedDeltaTime);
    }
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;
    time_.deltaTime = frameDelta;
}

// --- timers ----------------------------------------------------------------------

void Engine::scheduleTimer(Component* c, const std::string& name, float delay) {
    timers_.push_back({Ref<Component>(c), name, time_.time + std::max(0.0f, delay), ++timerSeq_});
}

void Engine::cancelTimers(const Component* c, const std::string* name) {
    auto match = [&](const Timer& t) {
        Component* tc = t.target.get();
        return !tc || (tc == c && (!name || t.name == *name));
    };
    std::erase_if(timers_, match);
    // Timers already due this frame but not yet run are cancelled too.
    for (Timer& t : firing_)
        if (match(t)) t.target.reset();
}

bool Engine::hasTimer(const Component* c, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.target.get() == c && t.name == name; });
}

size_t Engine::pendingTimerCount() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(),
                                [](const Timer& t) { return t.target.get() != nullptr; }));
}

void Engine::runTimers() {
    firing_.clear();
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (!it->target) {
            it = timers_.erase(it);
        } else if (it->due <= time_.time + kTimeEpsilon) {
            firing_.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(firing_.begin(), firing_.end(), [](const Timer& x, const Timer& y) {
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Index loop: a timer may cancel later ones of this batch (they lose their target).
    for (size_t i = 0; i < firing_.size(); ++i) {
        Component* c = firing_[i].target.get();
        if (!c) continue;
        std::string name = firing_[i].name;
        if (!c->callOp(name))
            logLine(std::string("Invoke: ") + c->typeName() + " has no operation \"" + name + "\"");
    }
    firing_.clear();
}

// --- rendering -------------------------------------------------------------------

void Engine::renderFrame() {
    if (window_) {
        // A frame that shows nothing new is neither drawn nor presented: the window still
        // shows it. What is drawn is noted first and compared with the frame shown.
        window_->beginFrameIfNew(Color{0, 0, 0, 1});
        {
            // Physics steps every 0.02 s, the window draws at its own rate: bodies are
            // drawn between their last two states. Headless pictures show the latest
            // state, as the logic sees it.
            PhysicsWorld::BetweenSteps between(
                *physics_, float(physicsAccumulator_ / double(time_.fixedDeltaTime)));
            drawWindow(*window_);
        }
        if (!captures_.empty()) window_->redrawNext();  // a capture reads the frame drawn
        presented_ = window_->drawFrameIfNew();
        if (!presented_) return;
        if (!captures_.empty()) {
            Image img = window_->readPixels(frameRect());
            auto cbs = std::move(captures_);
            for (auto& cb : cbs) cb(img);
        }
        window_->endFrame();
        return;
    }
    if (!captures_.empty()) {
        Image img = screenshot();
        if (const Rect f = frameRect(); f.w < float(img.width)) {
            // The game's own picture, without the sides.
            img = offscreen_->readPixels(f);
        }
        auto cbs = std::move(captures_);
        for (auto& cb : cbs) cb(img);
    }
}

Image Engine::screenshot() {
    int w = windowWidth(), h = windowHeight();
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h)
        offscreen_ = GfxDevice::createOffscreen(w, h);
    if (!offscreen_) return Image();
    offscreen_->beginFrame(Color{0, 0, 0, 1});
    drawWindow(*offscreen_);
    return offscreen_->readPixels();
}

void Engine::drawWindow(GfxDevice& gfx) {
    drawFrameSides(gfx);
    render_->draw(gfx);
}

void Engine::drawFrameSides(GfxDevice& gfx) {
    const Rect f = frameRect();
    if (f.w >= float(gfx.width())) return;
    gfx.clearClipRect();
    const Rect sides[2] = {{0, 0, f.x, f.h}, {f.right(), 0, float(gfx.width()) - f.right(), f.h}};
    const Image* pic = frameSides_ ? &frameSides_->image : nullptr;
    if (!pic || pic->empty()) {
        Camera* cam = Camera::main();
        for (const Rect& s : sides) gfx.fillRect(s, cam ? cam->backgroundColor : Color{0, 0, 0, 1});
        return;
    }
    // The picture where the frame's backdrop has it, then copies side by side, every other
    // one mirrored: each meets its neighbour with the same pixels, so nothing marks the
    // frame's edge but what the game draws there.
    const float s = frameSidesCover_ * std::max(f.w / float(pic->width), f.h / float(pic->height));
    const float w = float(pic->width) * s, h = float(pic->height) * s;
    const float x0 = f.x + (f.w - w) / 2, y0 = f.y + (f.h - h) / 2;
    for (const Rect& side : sides) {
        if (side.w <= 0) continue;
        gfx.setClipRect(side);
        const int first = int(std::floor((side.x - x0) / w));
        const int last = int(std::floor((side.right() - x0) / w));
        for (int k = first; k <= last; ++k) {
            // A pixel wider at each end: copies overlap, so their smoothed edges leave no line.
            const float left = x0 + float(k) * w - 1, wide = w + 2;
            const bool mirrored = k % 2 != 0;
            const Affine2D unit{mirrored ? -wide : wide,       0, 0, h,
                                mirrored ? left + wide : left, y0};
            gfx.drawSprite(*frameSides_, unit);
        }
        // A light shade that deepens away from the frame keeps the eye on the game.
        constexpr int kSteps = 16;
        // Whole pixel columns, so neighbouring steps neither overlap nor leave a gap.
        const bool left = side.x < f.x;
        const float from = left ? side.right() : side.x, dir = left ? -1.0f : 1.0f;
        for (int i = 0; i < kSteps; ++i) {
            const float a = 0.1f * (float(i) + 0.5f) / kSteps;
            const float p0 = std::round(from + dir * side.w * float(i) / kSteps);
            const float p1 = std::round(from + dir * side.w * float(i + 1) / kSteps);
            gfx.fillRect({std::min(p0, p1), 0, std::fabs(p1 - p0), side.h}, Color{0, 0, 0, a});
        }
    }
    gfx.clearClipRect();
}

void Engine::captureAtEndOfFrame(std::function<void(const Image&)> cb) {
    captures_.push_back(std::move(cb));
}

// --- liveness --------------------------------------------------------------------

void Engine::destroyObject(Object* obj) {
    if (!obj->alive()) return;
    obj->markDead();
    // Leave the hierarchy at once; the memory stays until the end of the frame.
    auto& v = obj->parent() ? obj->parent()->children_ : obj->scene_->roots_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == obj; });
    if (it != v.end()) {
        freeList_.push_back(std::move(*it));
        v.erase(it);
    }
}

void Engine::destroyComponent(Component* c) {
    Object::touchTree();
    *c->token_ = false;
    c->alive_ = false;
    c->onDetached();
    if (c->object_) purgeOwners_.push_back(c->object_);
}

void Engine::queueFree(std::shared_ptr<Object> obj) {
    freeList_.push_back(std::move(obj));
}
void Engine::queueFreeComponent(Object* owner) {
    purgeOwners_.push_back(owner);
}

void Engine::endConstruction(Object* root) {
    if (--constructionDepth_ > 0 || !root) return;
    wakeTreeOf(root);
}

namespace {
Object* findActive(Object& o, const std::string& name) {
    if (!o.alive() || !o.activeSelf()) return nullptr;
    if (o.name() == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* f = findActive(*o.child(i), name)) return f;
    return nullptr;
}
}  // namespace

Object* Engine::findObject(const std::string& name) const {
    Object* found = nullptr;
    forEachRoot([&](Object& root) {
        if (!found) found = findActive(root, name);
    });
    return found;
}

void Engine::endFrame() {
    if (!audio_->paused()) audio_->advance(frameDt_);
    scenes_->advance();
    for (Object* owner : purgeOwners_) {
        // Owners freed this frame are in the free list, still valid here.
        std::erase_if(owner->components_, [](auto& c) { return !c->alive(); });
    }
    purgeOwners_.clear();
    freeList_.clear();
    ++time_.frameCount;
}

void Engine::setFullscreen(bool on) {
    if (window_ && window_->fullscreen() != on) window_->setFullscreen(on);
}

bool Engine::fullscreen() const {
    return window_ && window_->fullscreen();
}

void Engine::runWindowLoop(const std::function<bool()>& perFrame) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame, and this never returns
    // (the page lives on after main).
    static std::function<void()> frame;
    frame = [this, perFrame] {
        if (quitRequested_) return;
        runFrame();
        if (perFrame && !perFrame()) quitRequested_ = true;
    };
    emscripten_set_main_loop([] { frame(); }, 0, 1);
#endif
    while (!quitRequested_) {
        uint64_t start = SDL_GetPerformanceCounter();
        runFrame();
        if (perFrame && !perFrame()) break;
        if (time_.targetFrameRate > 0) {
            double spent =
                double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
            double budget = 1.0 / time_.targetFrameRate;
            const auto wait = Uint32((budget - spent) * 1000.0);
            if (spent >= budget || wait == 0) continue;
            // After a frame that showed nothing new, input wakes the loop at once: its
            // answer is drawn without waiting out the frame.
            if (presented_)
                SDL_Delay(wait);
            else
                SDL_WaitEventTimeout(nullptr, int(wait));
        }
    }
}

}  // namespace eng
