// The in-game toast: one line of text on a background for 2 s of game time.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_text.h"

namespace mf {

class toastManage : public eng::Component {
public:
    static inline eng::Ref<toastManage> instance;
    static constexpr float kShowSeconds = 2;

    toastManage();

    // Set by the scene. The background must not be this behaviour's own object, whose
    // timer hides it.
    eng::Ref<eng::UiText> msg;
    eng::Ref<eng::Object> msgBg;

    // A new message replaces the one up and restarts its 2 s.
    void showMsg(const std::string& s);
    void hideMsg();

    const char* typeName() const override { return "toastManage"; }

protected:
    void onCreate() override;
};

}  // namespace mf
