/*
 * Keeps the list of scenes and moves them in and out, at once or spread over frames. Builders are
 * registered under a name; build() runs one to fill a new scene, then wakes its roots. The async
 * calls only queue an operation, and advance() moves the queue on, doing the build or unload and
 * then running the callbacks. At most one scene is active, and it takes new roots when none is
 * being built. Unloaded scenes wait in a graveyard until the next advance().
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {

Object* Scene::findRoot(const std::string& n) const {
    for (auto& r : roots_)
        if (r->alive() && r->name() == n) return r.get();
    return nullptr;
}

// A callback added after completion runs right here, before this returns, so late subscribers are
// not lost.
void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> cb) {
    if (done_) {
        cb(*this);
        return;
    }
    callbacks_.push_back(std::move(cb));
}

std::string AsyncOperation::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", progress_);
    return std::string("AsyncOperation(") + (unload_ ? "unload " : "") + scene_ + ", " +
           (mode_ == LoadMode::Single ? "single" : "additive") + ", progress " + buf +
           (done_ ? ", done)" : ")");
}

void SceneLoader::registerScene(const std::string& name, Builder builder) {
    for (auto& b : builders_)
        if (b.first == name) {
            b.second = std::move(builder);
            return;
        }
    builders_.emplace_back(name, std::move(builder));
}

bool SceneLoader::hasScene(const std::string& name) const {
    return std::any_of(builders_.begin(), builders_.end(),
                       [&](auto& b) { return b.first == name; });
}

// Made on first use and held outside scenes_, so a Single load does not unload it and getScene()
// does not find it.
Scene* SceneLoader::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>();
        persistent_->name_ = "keptAcrossScenes";
        persistent_->loaded_ = true;
    }
    return persistent_.get();
}

Scene* SceneLoader::sceneForNewRoots() {
    // The scene being built wins over the active one, so roots made by an additive builder land in
    // its own scene.
    if (building_) return building_;
    if (active_) return active_;
    // Objects made before any scene (tests, tools) go to an untitled scene.
    auto s = std::make_unique<Scene>();
    s->loaded_ = true;
    active_ = s.get();
    scenes_.push_back(std::move(s));
    return active_;
}

Scene* SceneLoader::activeScene() const {
    return active_;
}
std::string SceneLoader::activeSceneName() const {
    return active_ ? active_->name_ : "";
}

Scene* SceneLoader::getScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->loaded_ && !s->unloading_ && s->name_ == name) return s.get();
    return nullptr;
}

std::vector<std::string> SceneLoader::loadedSceneNames() const {
    std::vector<std::string> out;
    // Untitled scenes are left out; one marked for unloading is still listed until advance() takes
    // it down.
    for (auto& s : scenes_)
        if (s->loaded_ && !s->name_.empty()) out.push_back(s->name_);
    return out;
}

void SceneLoader::unloadNow(Scene* s) {
    for (auto& r : s->roots_) {
        r->markDead();
        engine().queueFree(r);
    }
    s->roots_.clear();
    s->loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s; });
    if (active_ == s) active_ = nullptr;
    if (it != scenes_.end()) {
        // Kept until the next frame: the objects it held are freed at the end of this one.
        graveyard_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    // The first loaded scene left takes over; one still being built does not count as loaded and
    // is passed over.
    if (!active_)
        for (auto& o : scenes_)
            if (o->loaded_) {
                active_ = o.get();
                break;
            }
}

Scene* SceneLoader::build(const std::string& name, LoadMode mode) {
    auto b =
        std::find_if(builders_.begin(), builders_.end(), [&](auto& x) { return x.first == name; });
    if (b == builders_.end()) {
        logLine("SceneLoader: no scene named \"" + name + "\"");
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) unloadNow(scenes_.front().get());
    }
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    if (mode == LoadMode::Single || !active_) active_ = raw;

    Scene* outer = building_;
    building_ = raw;
    engine().beginConstruction();
    Builder fn = b->second;  // a builder may register scenes
    fn(*raw);
    // Restored before waking, and to the outer value because a builder may itself load a scene.
    building_ = outer;
    raw->loaded_ = true;
    engine().endConstruction(nullptr);
    // Wake in scene order, root by root (a root may create more roots while waking).
    for (size_t i = 0; i < raw->roots_.size(); ++i) {
        // Held by a copy, since roots added while waking can reallocate the vector.
        auto keep = raw->roots_[i];
        engine().wakeTreeOf(keep.get());
    }
    if (!launched_) {
        // Set before the call, so a hook that loads a scene does not run a second time.
        launched_ = true;
        if (launchHook_) launchHook_();
    }
    return raw;
}

void SceneLoader::loadScene(const std::string& name, LoadMode mode) {
    build(name, mode);
}

AsyncOperationPtr SceneLoader::loadSceneAsync(const std::string& name, LoadMode mode) {
    if (!hasScene(name)) {
        logLine("SceneLoader: no scene named \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->mode_ = mode;
    pending_.push_back(op);
    return op;
}

AsyncOperationPtr SceneLoader::unloadSceneAsync(const std::string& name) {
    Scene* s = getScene(name);
    if (!s) {
        logLine("SceneLoader: cannot unload \"" + name + "\": not loaded");
        return nullptr;
    }
    // Hides the scene from getScene(), so a second request cannot pick it again before advance()
    // unloads it.
    s->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->unload_ = true;
    op->mode_ = LoadMode::Additive;
    pending_.push_back(op);
    return op;
}

void SceneLoader::advance() {
    graveyard_.clear();
    // Work on the operations present now; callbacks may queue new ones for later.
    auto ops = pending_;
    std::vector<AsyncOperationPtr> keep;
    for (auto& op : ops) {
        if (op->unload_) {
            for (auto& s : scenes_)
                if (s->unloading_ && s->name_ == op->scene_) {
                    unloadNow(s.get());
                    // unloadNow() has just erased from scenes_, so this loop must not go on.
                    break;
                }
        } else {
            // Progress climbs to 0.9 over loadFrames calls: from 0 with loadFrames 2 it goes to
            // 0.45, then 0.9, and the build follows in that same call if activation is allowed.
            if (op->progress_ < 0.9f)
                op->progress_ =
                    std::min(0.9f, op->progress_ + 0.9f / float(std::max(1, loadFrames)));
            if (op->progress_ < 0.9f || !op->activationAllowed) {
                keep.push_back(op);
                continue;
            }
            build(op->scene_, op->mode_);
            op->progress_ = 1.0f;
        }
        op->done_ = true;
        auto cbs = std::move(op->callbacks_);
        for (auto& cb : cbs) cb(*op);
    }
    // Keep operations queued by callbacks, after the ones still waiting.
    for (auto& op : pending_)
        if (std::find(ops.begin(), ops.end(), op) == ops.end()) keep.push_back(op);
    pending_ = std::move(keep);
}

}  // namespace eng
