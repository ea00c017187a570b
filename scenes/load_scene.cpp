// "loadScene": the loading screen every launch passes through.
#include "engine/camera.h"
#include "engine/engine.h"
#include "scenes/art/art.h"
#include "scenes/art/backdrop.h"
#include "scenes/art/menu_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/game.h"
#include "scenes/scene_parts.h"
#include "screens/language_manage.h"
#include "screens/load_scene_manage.h"
#include "screens/start_scene.h"

namespace mf {
namespace {

// The picture of `image` by the device language, decided (and painted) when the screen
// starts.
void byLanguage(eng::UiImage* image, const char* zh, const char* en) {
    auto* lang = image->object()->add<LanguageManage>();
    lang->image = image;
    lang->paint = [zh, en](int index) { return art::get(index == 1 ? en : zh); };
}

void buildLoadScene(eng::Scene&, gameContext&) {
    eng::Object* cam = eng::Object::create("Main Camera");
    cam->setLocalPosition({0, 0, -70});
    auto* camera = cam->add<eng::Camera>();
    camera->halfHeight = 6.6f;
    camera->backgroundColor = ui::color::cream;
    createBackdrop();

    eng::Object* canvas = ui::canvas("Canvas");
    eng::Object* column = ui::fittedColumn(canvas, "content", {700, 1300});
    // Logo and balls where the menu has them, so nothing jumps when the menu comes.
    eng::UiImage* logo = ui::image(column, "logo", nullptr, ui::kCenter, {0, 330}, {640, 300});
    byLanguage(logo, "logo/zh", "logo/en");
    ui::image(column, "balls", art::get("menu/balls"), ui::kCenter, {0, 60}, {620, 250});

    const eng::Vec2 barPos{0, -290};
    ui::sliced(column, "barTrack", "ui/track", ui::kCenter, barPos,
               {art::kLoadBarSize.x + 20, art::kLoadBarSize.y + 20});
    eng::UiImage* bar =
        ui::image(column, "bar", art::get("load/fill"), ui::kCenter, barPos, art::kLoadBarSize);
    bar->type = eng::UiImage::Type::Filled;
    bar->fillMethod = eng::FillMethod::Horizontal;
    bar->fillOrigin = eng::FillOrigin::Left;
    bar->setFillAmount(0);
    eng::UiImage* word = ui::image(column, "loading", nullptr, ui::kCenter, {0, -360}, {300, 64});
    byLanguage(word, "load/word_zh", "load/word_en");

    auto* manage = eng::Object::create("loadSceneManage")->add<loadSceneManage>();
    manage->bar.reset(bar);
}

RegisterScene reg("loadScene", buildLoadScene);

// Set while the game installs, before its first scene loads.
RegisterInstaller launchHook("launchHook",
                             [](const GameOptions&) { setLaunchHook(&StartScene::Initialize); });

}  // namespace
}  // namespace mf
