// Self-registration of what the driver's dump shows: each subsystem registers its keys
// and its screen's entry from its own file, so no central list needs editing. Every
// layer above the platform registers here.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ref.h"
#include "engine/ui_text.h"

namespace mf {

using DumpFn = std::function<nlohmann::ordered_json()>;

// Dump keys filled by subsystems (e.g. "gameManage", "nowBall"): the value of the key.
std::map<std::string, DumpFn>& dumpSections();
// Screens and controllers: called only while the class's live instance exists; the
// object is stored under dump["screens"][name].
std::map<std::string, DumpFn>& screenDumps();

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
