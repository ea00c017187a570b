#include "scenes/drop_hint_view.h"

#include "engine/path.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/ui_kit.h"
#include "screens/drop_hint.h"

namespace mf {
namespace {

using eng::Color;
using eng::Vec2;

constexpr float kHintY = 150;  // canvas units above the centre: under the waiting ball
constexpr Vec2 kHintSize{600, 96};
constexpr float kPictogram = 72;

// A ball with the aim arrows over it and the drop arrow under it: the three steps at a
// glance, for players who skip the words.
eng::SpritePtr paintPictogram() {
    const float d = 2;
    const int n = int(kPictogram * d);
    return art::paint(
        "hud/drop_hint", n, n,
        [d](eng::Painter& p) {
            p.scale({d, d});
            const Color white{1, 1, 1, 1};
            p.fillCircle({36, 32}, 13, white);
            // Aim: a double arrow across the top.
            p.strokeLine({10, 10}, {62, 10}, 4, white);
            p.fillPolygon({{4, 10}, {14, 3}, {14, 17}}, white);
            p.fillPolygon({{68, 10}, {58, 3}, {58, 17}}, white);
            // Drop: an arrow down from the ball.
            p.strokeLine({36, 49}, {36, 60}, 4, white);
            p.fillPolygon({{27, 58}, {45, 58}, {36, 69}}, white);
        },
        d);
}

const art::RegisterArt kPictogramArt("hud/drop_hint", paintPictogram);

}  // namespace

eng::Object* buildDropHint(eng::Object* hudRoot) {
    eng::UiImage* plate =
        ui::sliced(hudRoot, "dropHint", "ui/pill", ui::kCenter, {0, kHintY}, kHintSize);
    plate->takesPointer = false;  // the first press must reach the play area under it
    eng::Object* hint = plate->object();
    hint->add<dropHint>();
    eng::UiImage* icon = ui::image(hint, "pictogram", art::get("hud/drop_hint"), ui::kLeft, {22, 0},
                                   {kPictogram, kPictogram});
    icon->takesPointer = false;
    eng::UiText* words = ui::text(
        hint, "words",
        miniManage::lastToldEnglish() ? "Press, move to aim, release to drop"
                                      : "按住，移动瞄准，松开投下",
        30, ui::color::white, ui::kStretch, {kPictogram / 2 + 8, 0}, {-(kPictogram + 48), -16});
    ui::styleLabel(words);
    words->minSize = 16;
    return hint;
}

}  // namespace mf
