// "shareScene": the share screen. Everything it shows lies under "viewM", inactive until
// the capture of the frame it opens in is ready.
#include "engine/engine.h"
#include "platform/mini_manage.h"
#include "platform/share_lp.h"
#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "screens/language_manage.h"

namespace mf {
namespace {

template <void (shareLp::*Handler)()>
void bind(eng::Button* b, shareLp* screen) {
    eng::Ref<shareLp> ref(screen);
    b->onClick = [ref] {
        if (shareLp* s = ref.get()) (s->*Handler)();
    };
}

constexpr eng::Vec2 kPreview{600, 448};  // the band's shape: 750 × 560

void buildShareScene(eng::Scene&) {
    eng::Object* canvas = ui::canvas("Canvas", 20);
    eng::Object* root = ui::node(canvas, "shareLp", ui::kStretch, {}, {0, 0});
    auto* screen = root->add<shareLp>();
    const bool en = miniManage::IsEnglish();

    eng::Object* view = ui::node(root, "viewM", ui::kStretch, {}, {0, 0});
    ui::blocker(view);
    // Room above the panel for its title ribbon, as on the other panels.
    eng::Object* column = ui::fittedColumn(view, "content", {700, 980});
    ui::popIn(view, column);
    eng::Object* panel = ui::panel(column, "panel", ui::kCenter, {0, -50}, {680, 820})->object();
    // Its words follow the device language as the menu's pictures do, once it shows.
    eng::UiImage* title = screens_art::titleRibbon(panel, ui::Style::Green, "");
    auto* words = title->object()->add<LanguageWords>();
    words->text.reset(title->object()->findDeep("text")->get<eng::UiText>());
    words->words = {"分享", "SHARE"};

    // A white photo frame around the preview.
    eng::UiImage* frame = ui::image(panel, "frame", nullptr, ui::kCenter, {0, 20},
                                    {kPreview.x + 24, kPreview.y + 24});
    frame->color = ui::color::white;
    auto* preview =
        ui::node(frame->object(), "preView", ui::kCenter, {}, kPreview)->add<eng::UiRawImage>();
    preview->color = eng::Color::bytes(240, 232, 220);
    preview->takesPointer = false;

    eng::Button* share = ui::button(panel, "shareButton", "shareLp.onShareClick", ui::Style::Green,
                                    en ? "Share" : "分享", ui::kBottom, {0, 48}, {360, 112}, 46);
    bind<&shareLp::onShareClick>(share, screen);
    eng::Button* close = ui::closeButton(panel, "shareLp.onCloseClick", ui::kTopRight, {-14, -14});
    bind<&shareLp::onCloseClick>(close, screen);

    view->setActive(false);
    screen->preView.reset(preview);
    screen->viewM.reset(view);
}

RegisterScene reg("shareScene", buildShareScene);

}  // namespace
}  // namespace mf
