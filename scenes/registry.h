// Self-registration of game content: scenes, dump sections and screen dumps. Each
// subsystem registers from its own file, so no central list needs editing.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui_text.h"

namespace mf {

using SceneBuilder = std::function<void(eng::Scene&)>;
using DumpFn = std::function<nlohmann::ordered_json()>;

// The scene names the game uses; every one is registered (an empty placeholder until
// its content lands).
inline constexpr const char* kSceneNames[] = {"loadScene",    "startScene", "mainScene",
                                              "dragonScene",  "winScene",   "failScene",
                                              "levelUpScene", "storeScene", "setScene"};

// A scene is built from its parts in ascending order; subsystems that share a scene
// (the start scene holds the controller, the menu and the wallet) each add their own.
std::map<std::string, std::map<int, SceneBuilder>>& sceneBuilders();
// Dump keys filled by subsystems (e.g. "gameManage", "nowBall"): the value of the key.
std::map<std::string, DumpFn>& dumpSections();
// Screens and controllers: called only while the class's live instance exists; the
// object is stored under dump["screens"][name].
std::map<std::string, DumpFn>& screenDumps();

struct GameOptions;
// Set-up run by installGame before the first scene (host activity, bridge, ...), and
// tear-down run at exit; keyed by name so the order is fixed.
std::map<std::string, std::function<void(const GameOptions&)>>& gameInstallers();
std::map<std::string, std::function<void()>>& gameUninstallers();
struct RegisterInstaller {
    RegisterInstaller(const char* name, std::function<void(const GameOptions&)> in,
                      std::function<void()> out = {}) {
        gameInstallers()[name] = std::move(in);
        if (out) gameUninstallers()[name] = std::move(out);
    }
};

struct RegisterScene {
    RegisterScene(const char* name, SceneBuilder b) { sceneBuilders()[name][0] = std::move(b); }
};
struct RegisterScenePart {
    RegisterScenePart(const char* name, int order, SceneBuilder b) {
        sceneBuilders()[name][order] = std::move(b);
    }
};
struct RegisterDump {
    RegisterDump(const char* key, DumpFn f) { dumpSections()[key] = std::move(f); }
};
struct RegisterScreenDump {
    RegisterScreenDump(const char* name, DumpFn f) { screenDumps()[name] = std::move(f); }
};

// What a screen's text shows, for its dump ("" once the text is gone).
inline std::string dumpText(const eng::Ref<eng::UiText>& t) {
    return t ? t->text : std::string();
}

}  // namespace mf
