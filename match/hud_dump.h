// What the match HUD and the dragon HUD show the driver's dump alike: score and level
// texts, the level bar and which badge each tool shows.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "platform/registry.h"

namespace mf {

// Which of a tool's three badges shows, with the stock number when it is the stock.
inline nlohmann::ordered_json toolBadgeDump(const eng::Ref<eng::Object>& tool) {
    nlohmann::ordered_json j;
    j["badge"] = nullptr;
    eng::Object* t = tool.get();
    if (!t) return j;
    for (const char* badge : {"shengyu", "gold", "video"})
        if (eng::Object* b = t->find(badge); b && b->activeSelf()) j["badge"] = badge;
    if (eng::Object* num = t->find("shengyu/num"))
        if (auto* text = num->get<eng::UiText>()) j["num"] = text->text;
    return j;
}

template <class Hud>
nlohmann::ordered_json hudDump(const Hud& m) {
    nlohmann::ordered_json j;
    j["active"] = m.object()->activeInTree();
    j["nowScore"] = dumpText(m.nowScore);
    j["maxScore"] = dumpText(m.maxScore);
    j["nowLevel"] = dumpText(m.nowLevel);
    j["nextLevel"] = dumpText(m.nextLevel);
    j["bar"] = m.bar ? m.bar->fillAmount() : 0.0f;
    j["colorTool"] = toolBadgeDump(m.colorTool);
    j["boomTool"] = toolBadgeDump(m.boomTool);
    return j;
}

}  // namespace mf
