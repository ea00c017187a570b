// "startScene", the scene parts of the boot, menu and wallet: the camera, the background,
// the UI root "Canvas", the sound player and the toast (order 0); the main menu (order
// 20); the gold wallet with its flying coins (order 30). The match controller adds 10.
#include <algorithm>
#include <string>

#include "economy/my_gold_manage.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui_safe_area.h"
#include "match/board_screens.h"
#include "platform/audio_manage.h"
#include "platform/gold_icon_manage.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/backdrop.h"
#include "scenes/art/screens_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/scene_parts.h"
#include "scenes/sound/game_sounds.h"
#include "scenes/toast.h"
#include "screens/language_manage.h"
#include "screens/menu_manage.h"

namespace mf {
namespace {

using eng::Vec2;

// --- order 0: camera, background, canvas, sound player, toast ---------------------------

void buildBase(eng::Scene&) {
    eng::Object* cam = eng::Object::create("Main Camera");
    cam->setLocalPosition({0, -0.23f, -70});
    auto* camera = cam->add<eng::Camera>();
    camera->halfHeight = 6.6f;
    camera->backgroundColor = ui::color::cream;
    createBackdrop();

    ui::canvas("Canvas");

    eng::Object* sound = eng::Object::create("audioManage");
    auto* player = sound->add<audioManage>();
    player->audioSource.reset(sound->add<eng::AudioSource>());
    for (const char* clip : {kButtonClip, kWinClip, kFailClip, kComBallClip, kDownClip})
        player->audioClips.push_back(makeGameClip(clip));

    buildToast();
}

// --- order 20: the main menu -----------------------------------------------------------

template <void (menuManage::*Handler)()>
void bind(eng::Button* b, menuManage* menu) {
    eng::Ref<menuManage> ref(menu);
    b->onClick = [ref] {
        if (menuManage* m = ref.get()) (m->*Handler)();
    };
}

void buildMenu(eng::Scene& scene) {
    eng::Object* canvas = scene.findRoot("Canvas");
    eng::Object* root = ui::node(canvas, "menu", ui::kStretch, {}, {0, 0});
    auto* menu = root->add<menuManage>();
    // A match that ends shows this menu again.
    boardScreens::menu = []() -> matchMenu* { return menuManage::instance.get(); };
    const bool en = miniManage::IsEnglish();

    // The column is laid out for 750 × 1334 and shrinks on shorter screens, keeping a
    // banner's height free below its lowest buttons.
    // Taller screens (9:20 phones) spread it out to their height rather than leave it a
    // 9:16 block with bands of nothing above and below.
    const Vec2 canvasSize = screens_art::screenLayout().canvasSize;
    const float spread =
        canvasSize.x > 0 ? std::clamp(canvasSize.y / canvasSize.x / (1334.0f / 750.0f), 1.0f, 1.2f)
                         : 1.0f;
    auto at = [spread](float x, float y) { return Vec2{x, y * spread}; };
    eng::Object* column = ui::fittedColumn(root, "content", {700, 1300 * spread});
    // The device language's logo from the first picture on, not only from the first start.
    eng::UiImage* logo = ui::image(column, "logo", art::get(en ? "logo/en" : "logo/zh"),
                                   ui::kCenter, at(0, 330), {640, 300});
    auto* lang = logo->object()->add<LanguageManage>();
    lang->image.reset(logo);
    lang->paint = [](int index) { return art::get(index == 1 ? "logo/en" : "logo/zh"); };
    ui::image(column, "balls", art::get("menu/balls"), ui::kCenter, at(0, 60), {620, 250});

    eng::Button* start =
        ui::button(column, "startButton", "menuManage.onStartClick", ui::Style::Orange,
                   en ? "Start" : "开始游戏", ui::kCenter, at(0, -150), {460, 128}, 54);
    bind<&menuManage::onStartClick>(start, menu);
    eng::Button* dragon = ui::button(column, "dragonButton", "menuManage.onDragonClick",
                                     ui::Style::Purple, en ? "Dragon Mode" : "神龙模式",
                                     ui::kCenter, at(0, -290), {460, 112}, 44, "ui/icon/dragon");
    bind<&menuManage::onDragonClick>(dragon, menu);

    eng::Button* set = ui::iconButton(column, "setButton", "menuManage.onSetClick", ui::Style::Blue,
                                      "ui/icon/gear", ui::kCenter, at(-90, -430), 120);
    bind<&menuManage::onSetClick>(set, menu);
    eng::Button* store =
        ui::iconButton(column, "storeButton", "menuManage.onStoreClick", ui::Style::Green,
                       "ui/icon/store", ui::kCenter, at(90, -430), 120);
    bind<&menuManage::onStoreClick>(store, menu);
}

// --- order 30: the gold wallet ---------------------------------------------------------

// Keeps its canvas object at the canvas's top edge, so that world positions under it run
// in canvas units up from the screen's bottom-left corner, like screen pixels on a
// 750-wide phone: the coin flight's burst range, arrival radius and pace are set in
// those units. (The canvas lays out by anchors and ignores its own object's position.)
class canvasOrigin : public eng::Component {
public:
    const char* typeName() const override { return "canvasOrigin"; }

protected:
    void onCreate() override { place(); }
    void beforeDraw() override { place(); }

private:
    void place() {
        auto* canvas = object()->get<eng::Canvas>();
        if (!canvas) return;
        eng::Vec3 want{0, canvas->size().y, 0};
        if (object()->localPosition() != want) object()->setLocalPosition(want);
    }
};

constexpr Vec2 kWalletSize{300, 88};
// Drawn smaller, in the strip above the trough's frame on a 750 × 1334 screen.
constexpr float kWalletScale = 0.6f;
constexpr float kCoinSize = 64;

eng::Template coinTemplate() {
    return {"goldCoin", [](eng::Object& coin) {
                auto* rt = coin.add<eng::UiRect>();
                rt->rectSize = {kCoinSize, kCoinSize};
                auto* img = coin.add<eng::UiImage>();
                img->sprite = art::get("ui/coin");
                img->takesPointer = false;
                coin.add<goldIconmanage>()->uiRect.reset(rt);
            }};
}

void buildWallet(eng::Scene&) {
    eng::Object* canvas = ui::canvas("goldCanvas");
    canvas->add<canvasOrigin>();
    // The wallet's pivot is its centre, the coins' starting point; its children hang from
    // that centre so their world positions are where they show.
    const Vec2 shown = kWalletSize * kWalletScale;
    eng::Object* root =
        ui::node(canvas, "myGold", ui::kTopLeft, {12 + shown.x / 2, -(4 + shown.y / 2)}, shown);
    root->get<eng::UiRect>()->pivot = {0.5f, 0.5f};
    auto* wallet = root->add<myGoldManage>();
    // The picture is drawn at its design size and scaled down; the flying coins hang from
    // the unscaled root, so their own sizes stay as they are.
    eng::Object* look = ui::node(root, "look", ui::kCenter, {}, kWalletSize);
    look->setLocalScale({kWalletScale, kWalletScale, 1});
    root->add<eng::UiSafeArea>()->mode = eng::UiSafeArea::Mode::Shift;

    ui::sliced(look, "bg", "ui/pill", ui::kStretch, {}, {0, 0});
    eng::UiImage* icon = ui::image(look, "goldIcon", art::get("ui/coin"), ui::kCenter,
                                   {-kWalletSize.x / 2 + 42, 0}, {80, 80});
    eng::UiText* num = ui::text(look, "goldNum", "0", 40, ui::color::white, ui::kCenter, {0, 0},
                                {150, 64}, eng::TextAnchor::MiddleCenter);
    // The labels' look (white, outlined, a soft shadow), its outline as strong as theirs
    // though the wallet is drawn scaled down.
    ui::styleLabel(num);
    num->outlineWidth = 3 / kWalletScale;
    num->shadowOffset = num->shadowOffset * (1 / kWalletScale);
    num->minSize = 20;
    eng::Button* video =
        ui::iconButton(look, "videoButton", "myGoldManage.onVideoClick", ui::Style::Green,
                       "ui/icon/plus", ui::kCenter, {kWalletSize.x / 2 - 40, 2}, 76);
    eng::Ref<myGoldManage> ref(wallet);
    video->onClick = [ref] {
        if (myGoldManage* w = ref.get()) w->onVideoClick();
    };

    wallet->goldIcon.reset(icon);
    wallet->goldNum.reset(num);
    wallet->videoButton.reset(video);
    wallet->goldPrefab = coinTemplate();
}

RegisterScenePart base(StartScenePart::cameraAndCanvas, buildBase);
RegisterScenePart menuPart(StartScenePart::menu, buildMenu);
RegisterScenePart walletPart(StartScenePart::wallet, buildWallet);

}  // namespace
}  // namespace mf
