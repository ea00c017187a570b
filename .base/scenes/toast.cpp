/*
 * Builds a stretched toast root on its own canvas, with the message text inside a dark plate near
 * the bottom. The plate starts inactive, which hides the text with it, while the root and its
 * toastManage stay active. toastManage is then handed both references.
 */
#include "scenes/toast.h"

#include "platform/toast_manage.h"
#include "scenes/art/ui_kit.h"

namespace mf {

eng::Object* buildToast() {
    // Above the screens and the banner, below the host activity's own overlays.
    eng::Object* canvas = ui::canvas("toastCanvas", 900);
    eng::Object* root = ui::node(canvas, "toast", ui::kStretch, {}, {0, 0});
    auto* toast = root->add<toastManage>();

    eng::UiImage* bg = ui::sliced(root, "msgBg", "ui/roundrect", ui::kBottom, {0, 240}, {620, 88});
    bg->color = eng::Color{0.24f, 0.14f, 0.08f, 0.88f};
    eng::UiText* msg =
        ui::text(bg->object(), "msg", "", 34, ui::color::white, ui::kStretch, {0, 0}, {-48, -12});
    msg->bestFit = true;
    msg->maxSize = 34;
    msg->minSize = 18;
    msg->shadow = true;
    msg->shadowColor = eng::Color{0, 0, 0, 0.35f};
    bg->object()->setActive(false);

    toast->msg.reset(msg);
    toast->msgBg.reset(bg->object());
    return canvas;
}

}  // namespace mf
