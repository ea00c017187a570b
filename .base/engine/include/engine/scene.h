// Named scenes, built by registered builder functions, loaded single or additive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Object;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    Object* findRoot(const std::string& name) const;

private:
    friend class SceneLoader;
    friend class Object;
    friend class Engine;
    std::string name_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::shared_ptr<Object>> roots_;
};

enum class LoadMode { Single, Additive };

// An asynchronous load: progress runs 0..0.9 while loading and stops at 0.9 while
// activation is held back; activation builds the scene, progress becomes 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool activationAllowed = true;
    const std::string& sceneName() const { return scene_; }
    // Runs once when done (immediately if already done).
    void onCompleted(std::function<void(AsyncOperation&)> cb);
    // Text form used in logs, e.g. "AsyncOperation(startScene, single, done)".
    std::string toString() const;

private:
    friend class SceneLoader;
    std::string scene_;
    LoadMode mode_ = LoadMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool unload_ = false;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;
    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const;

    // Builds the scene now (used for the first scene and by tests).
    void loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    // Loads over the coming frames; null (and a log line) for an unknown name.
    AsyncOperationPtr loadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Additive);
    // Unloads at the end of the frame; null (and a log line) when not loaded.
    AsyncOperationPtr unloadSceneAsync(const std::string& name);

    Scene* activeScene() const;
    std::string activeSceneName() const;
    Scene* getScene(const std::string& name) const;     // a loaded scene or null
    std::vector<std::string> loadedSceneNames() const;  // in load order
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Scene objects get while a builder runs and for null-parent creation.
    Scene* sceneForNewRoots();
    Scene* persistentScene();  // holds objects that survive single loads

    // Launch hook: runs once, after the first scene load.
    void setLaunchHook(std::function<void()> hook) { launchHook_ = std::move(hook); }

    // Engine-internal: advances pending loads and unloads (end of frame).
    void advance();

    // Frames an asynchronous load takes to reach 0.9 (each frame adds 0.9 / n).
    int loadFrames = 3;

private:
    Scene* build(const std::string& name, LoadMode mode);
    void unloadNow(Scene* s);
    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::vector<AsyncOperationPtr> pending_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::function<void()> launchHook_;
    bool launched_ = false;
};

}  // namespace eng
