// "setScene": the settings panel over the menu, with the sound and vibration switches.
#include <array>

#include "engine/engine.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/menu_art.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "screens/language_manage.h"
#include "screens/set_manage.h"

namespace mf {
namespace {

// Builds the settings panel and connects its controls to the setManage component on the scene's
// root. Each row's switch button and the close button get a click callback that calls a setManage
// method, and the screen is handed the same buttons and the on and off pictures. The sound row
// also carries a small component that reads the switch's current picture before drawing and picks
// the speaker icon from it, so the two stay in step without a call between them.
template <void (setManage::*Handler)()>
void bind(eng::Button* b, setManage* screen) {
    // The callback holds a Ref, not the raw pointer, and looks it up on each click: once the
    // screen is gone, a click does nothing.
    eng::Ref<setManage> ref(screen);
    b->onClick = [ref] {
        if (setManage* s = ref.get()) (s->*Handler)();
    };
}

// The row's icon follows its switch: the speaker shows silent while sound is off.
class switchIconLook : public eng::Component {
public:
    eng::Ref<eng::UiImage> icon, switchImage;
    std::array<eng::SpritePtr, 2> offSwitch;  // the switch's off pictures
    eng::SpritePtr onIcon, offIcon;

    const char* typeName() const override { return "switchIconLook"; }

protected:
    void beforeDraw() override {
        eng::UiImage* i = icon.get();
        eng::UiImage* sw = switchImage.get();
        if (!i || !sw) return;
        // Matching either off picture counts as off. A switch with no sprite yet, or with any
        // other picture, gives the on icon.
        const bool off = sw->sprite && (sw->sprite == offSwitch[0] || sw->sprite == offSwitch[1]);
        i->sprite = off ? offIcon : onIcon;
    }
};

// One row: a round icon, the setting's name and its switch.
eng::Button* settingRow(eng::Object* panel, const char* name, const char* icon,
                        const std::string& label, float y, const char* handler) {
    eng::Object* row = ui::node(panel, name, ui::kCenter, {0, y}, {520, 110});
    ui::image(row, "iconBack", art::get(ui::roundSpriteName(ui::Style::Blue)), ui::kLeft, {0, 0},
              {96, 96});
    ui::image(row, "icon", art::get(icon), ui::kLeft, {18, 3}, {60, 60});
    ui::text(row, "label", label, 42, ui::color::ink, ui::kLeft, {116, 0}, {220, 80},
             eng::TextAnchor::MiddleLeft);
    eng::UiImage* look = ui::image(row, "switch", art::get(art::switchSpriteName(true, false)),
                                   ui::kRight, {0, 0}, art::kSwitchSize);
    look->takesPointer = true;
    auto* sw = look->object()->add<eng::Button>();
    sw->handler = handler;
    // The button sits on the switch image, a direct child of the row, so a caller reaches the row
    // through the button's parent.
    return sw;
}

void buildSetScene(eng::Scene&) {
    eng::Object* canvas = ui::canvas("Canvas", 10);
    eng::Object* root = ui::node(canvas, "setView", ui::kStretch, {}, {0, 0});
    auto* screen = root->add<setManage>();
    const bool en = miniManage::IsEnglish();

    ui::blocker(root);
    // Room above the panel for its title ribbon, as on the other panels.
    eng::Object* column = ui::fittedColumn(root, "content", {640, 700});
    ui::popIn(root, column);
    // The column reaches 350 above its centre and the panel's top is at -40 + 240 = 200, which
    // leaves 150 for the ribbon.
    eng::Object* panel = ui::panel(column, "panel", ui::kCenter, {0, -40}, {600, 480})->object();
    // Its words follow the device language as the menu's pictures do, once it shows.
    eng::UiImage* title = screens_art::titleRibbon(panel, ui::Style::Orange, "");
    auto* words = title->object()->add<LanguageWords>();
    words->text.reset(title->object()->findDeep("text")->get<eng::UiText>());
    words->words = {"设置", "SETTINGS"};

    // Rows are 110 high with centres at 30 and -110, so a gap of 30 separates them. Unlike the
    // title, these labels are chosen once, while the scene is built.
    eng::Button* sound = settingRow(panel, "soundRow", "ui/icon/sound", en ? "Sound" : "音效", 30,
                                    "setManage.onSoundClick");
    bind<&setManage::onSoundClick>(sound, screen);
    eng::Button* vibrate = settingRow(panel, "vibrateRow", "ui/icon/vibrate",
                                      en ? "Vibration" : "震动", -110, "setManage.onVibrateClick");
    bind<&setManage::onVibrateClick>(vibrate, screen);

    eng::Button* close =
        ui::closeButton(panel, "setManage.onCloseClick", ui::kTopRight, {-14, -14});
    bind<&setManage::onCloseClick>(close, screen);

    screen->close.reset(close);
    screen->soundSwitch.reset(sound);
    screen->vibrateSwitch.reset(vibrate);
    screen->onSprites = {art::get(art::switchSpriteName(true, false)),
                         art::get(art::switchSpriteName(true, true))};
    screen->offSprites = {art::get(art::switchSpriteName(false, false)),
                          art::get(art::switchSpriteName(false, true))};
    // The lookup relies on the name "icon" that settingRow gives the picture.
    eng::Object* soundIcon = sound->object()->parent()->find("icon");
    auto* speaker = soundIcon->add<switchIconLook>();
    speaker->icon.reset(soundIcon->get<eng::UiImage>());
    speaker->switchImage.reset(sound->object()->get<eng::UiImage>());
    // Copies the screen's off pictures, so offSprites must be filled before this line.
    speaker->offSwitch = {screen->offSprites[0], screen->offSprites[1]};
    speaker->onIcon = art::get("ui/icon/sound");
    speaker->offIcon = art::get("ui/icon/sound_off");
}

// Registers during static initialisation as part 0 of the scene; a later registration under the
// same name would replace it.
RegisterScene reg("setScene", buildSetScene);

}  // namespace
}  // namespace mf
