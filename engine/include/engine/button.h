// A clickable UI element, bound by name so the automation driver can press it too.
#pragma once

#include <functional>
#include <string>

#include "engine/pointer_receiver.h"
#include "engine/ref.h"
#include "engine/ui_graphic.h"

namespace eng {

// Clicks on a release over the button that follows a press on it. While held (and the
// pointer is over it) its target graphic draws scaled by pressedScale about its pivot,
// children included; when not interactable the target graphic is tinted disabledColor.
class Button final : public PointerReceiver {
public:
    enum class Transition { None, ScaleAndTint };

    std::function<void()> onClick;
    // What the click is bound to, "class.handler" (e.g. "menuManage.onStartClick").
    std::string handler;
    bool interactable = true;
    Transition transition = Transition::ScaleAndTint;
    float pressedScale = 0.92f;
    Color disabledColor = Color::bytes(200, 200, 200, 128);
    Ref<UiGraphic> targetGraphic;  // unset: the first graphic on the button's object

    // The click itself, shared by the pointer and the driver: runs onClick unless the
    // button is not interactable, disabled, inactive or destroyed.
    void click();
    bool canClick() const { return interactable && isLive(); }
    // Held by the pointer, the pointer over it and interactable: the pressed look.
    bool isPressed() const { return held_ && over_ && interactable; }
    UiGraphic* target() const;

    void pointerDown(Vec2 px) override;
    void pointerMove(Vec2 px, bool over) override;
    void pointerUp(Vec2 px, bool over) override;
    void pointerCancel() override;
    const char* typeName() const override { return "Button"; }

private:
    bool held_ = false;
    bool over_ = false;
};

}  // namespace eng
