// "storeScene": the skin store over the hidden menu or match.
//
// The sample balls are real number balls, and balls are world objects, drawn before every
// canvas through the one main camera. So the store is built in two layers: in the world a
// backdrop that covers the camera's view and hides whatever the board left there, the
// carousel's display window and the three balls in front of it; on a canvas the title,
// the skin list and the buttons, laid out around a transparent window area that leaves
// the carousel visible and takes the swipes. The carousel follows that window area on
// screen (camera moves, zoom, aspect ratio and the column's fit), so both layers line up
// on every screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "economy/store_item.h"
#include "economy/store_manage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/pointer_area.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_safe_area.h"
#include "platform/mini_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/backdrop.h"
#include "scenes/art/ball_faces.h"
#include "scenes/art/store_art.h"
#include "scenes/art/ui_kit.h"
#include "scenes/board_templates.h"
#include "scenes/scene_parts.h"

namespace mf {
namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec3;

// World units per canvas unit at carousel scale 1: the start scene's camera (half height
// 6.6) on the 750 × 1334 design.
constexpr float kWorldPerCanvas = 2 * 6.6f / 1334.0f;
// In front of everything the board or the menu may leave in the world.
constexpr int kBackdropOrder = 1000;
constexpr int kStageOrder = 1001;
constexpr int kShadowOrder = 1005;
constexpr int kBallOrderLift = 1000;  // added to the ball template's own orders
constexpr float kCarouselZ = -5;
constexpr float kBallY = 0.12f;  // carousel units, above the window's middle for the shadow
// A ball fades out past its resting place and is invisible both where it wraps and where
// it re-enters on the other side, so the wrap never pops.
constexpr float kFadeFrom = storeManage::kBallSpacing;
constexpr float kFadeTo = storeManage::kWrapBy - storeManage::kWrapX;

constexpr int kCanvasOrder = -1;  // above the hidden HUD, below the wallet and its coins
constexpr Vec2 kColumn{700, 1100};
constexpr float kItemSpacing = 226;

template <void (storeManage::*Handler)()>
void bind(eng::Button* b, storeManage* store) {
    eng::Ref<storeManage> ref(store);
    b->onClick = [ref] {
        if (storeManage* s = ref.get()) (s->*Handler)();
    };
}

std::string tr(const char* english, const char* chinese) {
    return miniManage::IsEnglish() ? english : chinese;
}

// --- the carousel's placement -------------------------------------------------------------

// Keeps the carousel over its window area on screen and fades the balls near the wrap.
class storeCarousel : public eng::Component {
public:
    eng::Ref<eng::UiRect> window;
    std::array<eng::Ref<Object>, 3> balls;

    const char* typeName() const override { return "storeCarousel"; }

protected:
    void start() override { follow(); }
    // The GUI pass runs after input, updates and tweens: what this frame draws lines up.
    void beforeDraw() override { follow(); }

private:
    void follow() {
        eng::Camera* cam = eng::Camera::main();
        eng::UiRect* area = window.get();
        if (cam && area) {
            eng::Rect r = area->screenRect();
            float ppu = cam->pixelsPerUnit();
            float designH = art::kStageSize.y * kWorldPerCanvas;
            if (r.h > 0 && ppu > 0) {
                float s = (r.h / ppu) / designH;
                Vec3 at = cam->screenToWorld(r.center());
                object()->setPosition({at.x, at.y, kCarouselZ});
                object()->setLocalScale({s, s, s});
            }
        }
        for (auto& ref : balls)
            if (Object* ball = ref.get()) fade(*ball);
    }

    static void fade(Object& ball) {
        float x = std::fabs(ball.localPosition().x);
        float a = std::clamp((kFadeTo - x) / (kFadeTo - kFadeFrom), 0.0f, 1.0f);
        std::vector<eng::MeshRenderer*> meshes;
        ball.collectInTree(meshes, true);
        for (auto* m : meshes) m->material().color.a = a;
        std::vector<eng::SpriteRenderer*> sprites;
        ball.collectInTree(sprites, true);
        for (auto* s : sprites) s->color.a = a;
    }
};

// Lays its children out in one centred row, in list order, like a horizontal layout group.
class itemRow : public eng::Component {
public:
    float spacing = kItemSpacing;
    const char* typeName() const override { return "itemRow"; }

protected:
    void beforeDraw() override {
        Object* o = object();
        const float n = float(o->childCount());
        for (size_t i = 0; i < o->childCount(); ++i) {
            auto* rt = o->child(i)->get<eng::UiRect>();
            Vec2 want{(float(i) - (n - 1) / 2) * spacing, 0};
            if (rt && rt->anchoredPosition() != want) rt->setAnchoredPosition(want);
        }
    }
};

// --- world: backdrop, window, balls -------------------------------------------------------

Object* sampleBall(Object* carousel, int i) {
    Object* ball = ballTemplate().instantiate(
        carousel, {(float(i) - 1) * storeManage::kBallSpacing, kBallY, 0});
    ball->setName("ball" + std::to_string(i));
    if (auto* b = ball->get<ballControl>()) b->hideTrail();  // it slides, it does not fall
    std::vector<eng::Renderer*> looks;
    ball->collectInTree(looks, true);
    for (auto* r : looks) r->drawOrder += kBallOrderLift;
    // The floor shadow, in the ball's own units (its face is 0.5 across).
    Object* shadow = Object::create("shadow", ball);
    shadow->setLocalPosition({0, -0.3f, 0.1f});
    auto* look = shadow->add<eng::SpriteRenderer>();
    look->sprite = art::get("store/ball_shadow");
    look->size = Vec2{0.5f, 0.15f};
    look->drawOrder = kShadowOrder;
    return ball;
}

storeCarousel* buildWorld(storeManage* store) {
    Object* world = Object::create("storeWorld");
    createBackdrop(world)->get<eng::SpriteRenderer>()->drawOrder = kBackdropOrder;

    Object* carousel = Object::create("carousel", world);
    auto* place = carousel->add<storeCarousel>();
    Object* stage = Object::create("stage", carousel);
    stage->setLocalPosition({0, 0, 1});
    auto* look = stage->add<eng::SpriteRenderer>();
    look->sprite = art::get("store/stage");
    look->size = art::kStageSize * kWorldPerCanvas;
    look->drawOrder = kStageOrder;

    for (int i = 0; i < 3; ++i) {
        store->balls[size_t(i)].reset(sampleBall(carousel, i));
        place->balls[size_t(i)] = store->balls[size_t(i)];
    }
    return place;
}

// --- the list item template -----------------------------------------------------------------

// The check on the skin in use: it stays there while another, locked skin is previewed.
class inUseLook : public eng::Component {
public:
    eng::Ref<skinItemManage> item;
    eng::Ref<Object> check;

    const char* typeName() const override { return "inUseLook"; }

protected:
    void beforeDraw() override {
        const skinItemManage* it = item.get();
        const bool inUse =
            it && commonData::loaded() && commonData::loaded()->usingSkinId == it->m_skinId;
        if (Object* c = check.get(); c && c->activeSelf() != inUse) c->setActive(inUse);
    }
};

// The chosen item's mark tells a skin in use (gold rim) from a locked skin only being
// previewed (blue rim, "Preview" tag).
class chooseLook : public eng::Component {
public:
    eng::Ref<skinItemManage> item;
    eng::Ref<eng::UiImage> rim;
    eng::Ref<Object> preview;

    const char* typeName() const override { return "chooseLook"; }

protected:
    void beforeDraw() override {
        skinItemManage* it = item.get();
        const bool previewing = it && it->locked();
        if (Object* p = preview.get(); p && p->activeSelf() != previewing) p->setActive(previewing);
        if (eng::UiImage* r = rim.get())
            r->color = previewing ? eng::Color::bytes(120, 190, 255) : ui::color::white;
    }
};

void buildSkinItem(Object& root, const std::string& previewWord) {
    auto* rt = root.add<eng::UiRect>();
    rt->rectSize = art::kCardSize;
    auto* card = root.add<eng::UiImage>();
    card->sprite = art::get("store/card");
    auto* item = root.add<skinItemManage>();
    auto* button = root.add<eng::Button>();
    button->handler = "skinItemManage.onItemClick";
    eng::Ref<skinItemManage> ref(item);
    button->onClick = [ref] {
        if (skinItemManage* it = ref.get()) it->onItemClick();
    };

    const Vec2 iconAt{0, 30};
    item->skinIcon.reset(
        ui::image(&root, "skinIcon", nullptr, ui::kCenter, iconAt, art::kSkinPictureSize));
    eng::UiText* name =
        ui::text(&root, "skinName", "", 32, ui::color::ink, ui::kCenter, {0, -96}, {180, 48});
    name->bestFit = true;
    name->maxSize = 32;
    name->minSize = 18;
    item->skinName.reset(name);

    Object* lock = ui::node(&root, "lockIcon", ui::kCenter, iconAt, art::kSkinPictureSize);
    ui::image(lock, "shade", art::get("store/lock_shade"), ui::kStretch, {}, {0, 0});
    // In the corner, so the skin itself stays on show.
    ui::image(lock, "padlock", art::get("store/lock"), ui::kCenter, {56, -52}, {76, 76});
    item->lockIcon.reset(lock);

    Object* chosen = ui::node(&root, "chooseIcon", ui::kCenter, {}, art::kChosenSize);
    auto* look = chosen->add<chooseLook>();
    look->item.reset(item);
    look->rim.reset(
        ui::image(chosen, "rim", art::get("store/card_chosen"), ui::kStretch, {}, {0, 0}));
    eng::UiImage* tag = ui::sliced(chosen, "preview", "ui/roundrect", ui::kTop, {0, 10}, {150, 46});
    tag->color = ui::color::blue;
    eng::UiText* word = ui::text(tag->object(), "label", previewWord, 26, ui::color::white,
                                 ui::kStretch, {0, 1}, {-16, -6});
    ui::styleLabel(word);
    tag->object()->setActive(false);
    look->preview.reset(tag->object());
    chosen->setActive(false);
    item->chooseIcon.reset(chosen);
    // Over the rim, beside the chosen mark rather than part of it.
    Object* inUse = ui::node(&root, "inUse", ui::kCenter, {}, art::kChosenSize);
    auto* mark = inUse->add<inUseLook>();
    mark->item.reset(item);
    mark->check.reset(
        ui::image(inUse, "check", art::get("store/check"), ui::kTopRight, {-6, -6}, {60, 60})
            ->object());
    mark->check->setActive(false);

    for (int skin = 0; skin < art::kSkinCount; ++skin)
        item->skinSprites.push_back(art::get(art::skinPictureName(skin)));
    item->skinNames = {{"糖果", "Candy"}, {"星球", "Planets"}, {"弹珠", "Marbles"}};
}

// --- canvas: title, window area, list, buttons ----------------------------------------------

// The unlock button shows whether the chosen skin is already the player's: "In use" and
// a check in place of the price. Pressing it still answers as the store does.
class unlockLook : public eng::Component {
public:
    eng::Ref<eng::UiText> label;
    eng::Ref<eng::UiImage> icon;
    std::string priceWords, ownedWords;

    const char* typeName() const override { return "unlockLook"; }

protected:
    void beforeDraw() override {
        storeManage* s = storeManage::instance.get();
        bool owned = false;
        if (s && s->chooseId >= 0 && size_t(s->chooseId) < s->skinItemList.size())
            if (skinItemManage* it = s->skinItemList[size_t(s->chooseId)].get())
                owned = !it->locked();
        if (eng::UiText* t = label.get(); t && t->text != (owned ? ownedWords : priceWords))
            t->text = owned ? ownedWords : priceWords;
        if (eng::UiImage* i = icon.get()) i->sprite = art::get(owned ? "store/check" : "ui/coin");
    }
};

// A long button: an icon on the left and words beside it.
struct Label {
    std::string words;
    float x, width;
};
eng::Button* iconLabelButton(Object* parent, const char* name, const char* handler, ui::Style style,
                             const std::string& icon, const Label& label, float x) {
    eng::Button* b =
        ui::button(parent, name, handler, style, "", ui::kCenter, {x, -378}, {320, 124});
    Object* face = b->object();
    ui::image(face, "icon", art::get(icon), ui::kCenter, {-104, 6}, {64, 64});
    eng::UiText* t = ui::text(face, "label", label.words, 40, ui::color::white, ui::kCenter,
                              {label.x, 5}, {label.width, 70});
    ui::styleLabel(t);
    return b;
}

void buildCanvas(storeManage* store, storeCarousel* carousel) {
    Object* canvas = ui::canvas("storeCanvas", kCanvasOrder);
    Object* root = ui::node(canvas, "storeView", ui::kStretch, {}, {0, 0});

    eng::Button* back =
        ui::iconButton(root, "backButton", "storeManage.onBackClick", ui::Style::Blue,
                       "store/icon/back", ui::at({1, 1}), {-78, -78}, 100);
    bind<&storeManage::onBackClick>(back, store);
    back->object()->add<eng::UiSafeArea>()->mode = eng::UiSafeArea::Mode::Shift;

    Object* column = ui::fittedColumn(root, "content", kColumn);
    ui::popIn(root, column);
    eng::UiImage* ribbon = ui::image(column, "title", art::get("store/ribbon"), ui::kCenter,
                                     {0, 452}, art::kRibbonSize);
    eng::UiText* title = ui::text(ribbon->object(), "label", tr("Skin Store", "皮肤商店"), 50,
                                  ui::color::white, ui::kCenter, {0, 12}, {340, 70});
    ui::styleLabel(title);

    // The carousel shows through here; the transparent image takes the swipes.
    eng::UiImage* area =
        ui::image(column, "carouselArea", nullptr, ui::kCenter, {0, 226}, art::kStageSize);
    area->color = {1, 1, 1, 0};
    area->takesPointer = true;
    auto* swipe = area->object()->add<eng::PointerArea>();
    eng::Ref<storeManage> ref(store);
    swipe->onDown = [ref](Vec2) {
        if (storeManage* s = ref.get()) s->onScrollDown();
    };
    swipe->onMove = [ref](Vec2) {
        if (storeManage* s = ref.get()) s->onScrollDrag();
    };
    swipe->onUp = [ref](Vec2) {
        if (storeManage* s = ref.get()) s->onScrollUp();
    };
    carousel->window.reset(area->object()->get<eng::UiRect>());

    Object* hint = ui::node(column, "hint", ui::kCenter, {0, 30}, {600, 56});
    ui::text(hint, "label", tr("Swipe to see every ball", "左右滑动 预览所有球球"), 30,
             ui::color::inkSoft, ui::kCenter, {}, {460, 56});
    eng::UiImage* left =
        ui::image(hint, "left", art::get("store/chevron"), ui::kCenter, {-262, 0}, {40, 40});
    left->object()->setLocalScale({-1, 1, 1});
    ui::image(hint, "right", art::get("store/chevron"), ui::kCenter, {262, 0}, {40, 40});

    // The language, read once here for the words the scene needs later.
    const std::string unlockWord = tr("Unlock ", "解锁 ");
    const bool en = unlockWord == "Unlock ";

    Object* list = ui::node(column, "skinListBg", ui::kCenter, {0, -150}, {700, 300});
    list->add<itemRow>();
    store->skinListBg.reset(list);
    const std::string previewWord = en ? "Preview" : "预览";
    store->SkinItem = {"SkinItem", [previewWord](Object& o) { buildSkinItem(o, previewWord); }};

    const std::string price = std::to_string(storeManage::kSkinPrice);
    eng::Button* unlock =
        iconLabelButton(column, "unlockButton", "storeManage.onUnlockClick", ui::Style::Green,
                        "ui/coin", {unlockWord + price, 34, 210}, -170);
    bind<&storeManage::onUnlockClick>(unlock, store);
    auto* unlockState = unlock->object()->add<unlockLook>();
    unlockState->label.reset(unlock->object()->find("label")->get<eng::UiText>());
    unlockState->icon.reset(unlock->object()->find("icon")->get<eng::UiImage>());
    unlockState->priceWords = unlockWord + price;
    unlockState->ownedWords = en ? "In use" : "使用中";
    eng::Button* video = iconLabelButton(
        column, "videoButton", "storeManage.onVideoClick", ui::Style::Orange, "store/icon/video",
        {"+" + std::to_string(storeManage::kVideoGold), 4, 140}, 170);
    bind<&storeManage::onVideoClick>(video, store);
    ui::image(video->object(), "coin", art::get("ui/coin"), ui::kCenter, {100, 6}, {52, 52});
}

void buildStoreScene(eng::Scene&) {
    Object* host = Object::create("storeManage");
    auto* store = host->add<storeManage>();
    store->m_camera.reset(eng::Camera::main());
    storeCarousel* carousel = buildWorld(store);
    buildCanvas(store, carousel);
}

RegisterScene reg("storeScene", buildStoreScene);

}  // namespace
}  // namespace mf
