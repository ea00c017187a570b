#include "engine/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/gfx.h"
#include "engine/ui_appear.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

void expectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

void expectVec(Vec2 got, Vec2 want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// A 750×1334 screen (the reference size, so canvas units are pixels) with one canvas.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().setScreenSize(750, 1334);
        engine().ui().cancelPress();
        canvasObj = Object::create("Canvas");
        canvas = canvasObj->add<Canvas>();
    }
    void TearDown() override { engine().setScreenSize(750, 1334); }

    // An element: anchors, pivot, size and anchored position in canvas units.
    static Object* element(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 size, Vec2 pos = {}, Vec2 pivot = {0.5f, 0.5f}) {
        Object* o = Object::create(name, parent);
        auto* rt = o->add<UiRect>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->rectSize = size;
        o->setLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    // A centred box with a plain image on it.
    static Object* box(const char* name, Object* parent, Vec2 size, Vec2 pos = {}) {
        Object* o = element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        o->add<UiImage>();
        return o;
    }
    static void press(PointerPhase phase, Vec2 px) { engine().ui().dispatch({phase, px}); }

    Object* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

// The screen centre is (375, 667); a centred 200×100 box spans x 275..475, y 617..717.
constexpr Vec2 kCentre{375, 667};
constexpr Vec2 kOutside{40, 40};

// --- layout ---------------------------------------------------------------------------

TEST(CanvasScaler, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float want;
    };
    const Case cases[] = {
        {{750, 1334}, 0.5f, 1.0f},
        {{1080, 1920}, 0.0f, 1.44f},
        {{1080, 1920}, 1.0f, 1920.0f / 1334.0f},
        {{1080, 1920}, 0.5f, std::sqrt(1.44f * 1920.0f / 1334.0f)},
        {{375, 667}, 0.5f, 0.5f},
        // A wide screen: the mean of 2× and 0.5× is 1×, not 1.25×.
        {{1500, 667}, 0.5f, 1.0f},
        {{1080, 1920}, 7.0f, 1920.0f / 1334.0f},  // match clamps to 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::scaleFor(c.screen, {750, 1334}, c.match), c.want, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiTest, CanvasCoversTheScreenInCanvasUnits) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    engine().setScreenSize(1080, 1920);
    float s = std::sqrt(1.44f * 1920.0f / 1334.0f);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(engine().ui().canvasScale(), s, 1e-4f);
    expectVec(canvas->size(), {1080 / s, 1920 / s});
    auto* rt = canvasObj->add<UiRect>();
    expectRect(rt->screenRect(), {0, 0, 1080, 1920});
    // The canvas object's own transform does not move it.
    canvasObj->setLocalPosition({300, 300, 0});
    expectRect(rt->screenRect(), {0, 0, 1080, 1920});
}

TEST_F(UiTest, AnchorsPivotAndLocalPositionPlaceTheRect) {
    // A panel stretched over the canvas with insets left 10, bottom 20, right 30, top 40.
    Object* panel = element("panel", canvasObj, {0, 0}, {1, 1}, {});
    panel->get<UiRect>()->stretch(10, 20, 30, 40);
    expectRect(panel->get<UiRect>()->screenRect(), {10, 40, 710, 1274});
    EXPECT_NEAR(panel->get<UiRect>()->size().x, 710, 0.01f);

    // Top-left anchored, top-left pivot, 20 right and 30 down from the corner.
    Object* badge = element("badge", panel, {0, 1}, {0, 1}, {100, 50}, {20, -30}, {0, 1});
    auto* rt = badge->get<UiRect>();
    expectRect(rt->screenRect(), {30, 70, 100, 50});
    expectVec(rt->screenPosition(), {30, 70});
    // In the panel's space (y up from its pivot at its centre): left edge -355 + 20.
    expectRect(rt->rect(), {-335, 637 - 30 - 50, 100, 50});

    // The anchored position is the object's localPosition, so a position tween moves it.
    badge->setLocalPosition({120, -30, 5});
    EXPECT_NEAR(rt->screenRect().x, 130, 0.01f);
    expectVec(rt->anchoredPosition(), {120, -30});

    // A pivot at the right edge puts the rect to the left of the anchored point.
    rt->pivot = {1, 1};
    expectRect(rt->screenRect(), {30, 70, 100, 50});

    // At 1080×1920 everything scales by the canvas factor.
    engine().setScreenSize(1080, 1920);
    float s = canvas->scaleFactor();
    Rect r = rt->screenRect();
    EXPECT_NEAR(r.w, 100 * s, 0.01f);
    EXPECT_NEAR(r.x, 10 * s + 120 * s - 100 * s, 0.01f);
}

TEST_F(UiTest, RotationAndScaleApplyToTheElementAndItsChildren) {
    Object* coin = box("coin", canvasObj, {200, 100});
    Object* label = element("label", coin, {1, 0.5f}, {1, 0.5f}, {20, 20});  // right edge
    coin->setLocalEulerAngles({0, 0, 90});  // counter-clockwise, y up
    expectRect(coin->get<UiRect>()->screenRect(), {kCentre.x - 50, kCentre.y - 100, 100, 200});
    // The child at the right edge turns to the top of the screen.
    expectVec(label->get<UiRect>()->screenPosition(), {kCentre.x, kCentre.y - 100});

    coin->setLocalEulerAngles({});
    coin->setLocalScale({2, 0.5f, 1});
    expectRect(coin->get<UiRect>()->screenRect(), {kCentre.x - 200, kCentre.y - 25, 400, 50});
    expectVec(label->get<UiRect>()->screenPosition(), {kCentre.x + 200, kCentre.y});
    expectRect(label->get<UiRect>()->screenRect(), {kCentre.x + 180, kCentre.y - 5, 40, 10});
}

TEST_F(UiTest, SetScreenPositionPutsThePivotOnThePixel) {
    Object* parent = box("parent", canvasObj, {300, 300}, {50, -80});
    parent->setLocalEulerAngles({0, 0, 30});
    parent->setLocalScale({1.5f, 1.5f, 1});
    Object* child = element("child", parent, {0, 1}, {0, 1}, {40, 40}, {}, {0.2f, 0.7f});
    child->setLocalPosition({0, 0, 7});
    auto* rt = child->get<UiRect>();
    engine().setScreenSize(1080, 1920);
    rt->setScreenPosition({123, 456});
    expectVec(rt->screenPosition(), {123, 456}, 0.05f);
    EXPECT_FLOAT_EQ(child->localPosition().z, 7);  // z is left alone
    EXPECT_TRUE(rt->containsScreenPoint({123, 456}));
}

TEST_F(UiTest, ObjectWithoutRectTransformIsAPointAtItsParentsPivot) {
    Object* panel = element("panel", canvasObj, {0, 0}, {0, 0}, {200, 100}, {100, 50});
    Object* holder = Object::create("holder", panel);  // no UiRect
    holder->setLocalPosition({10, 20, 0});
    Object* child = element("child", holder, {0, 0}, {1, 1}, {30, 30});
    // The panel's pivot is its centre (100, 50) from the bottom-left: (100, 1284) on screen.
    auto* rt = child->get<UiRect>();
    expectVec(rt->screenPosition(), {110, 1264});
    expectRect(rt->screenRect(), {95, 1249, 30, 30});  // stretching a zero-size parent
}

// --- pointer dispatch ----------------------------------------------------------------

TEST_F(UiTest, ButtonClicksOnReleaseOverItOnly) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        int clicks;
    };
    const Case cases[] = {
        {"tap", {}, kCentre, 1},
        {"released outside", {kOutside}, kOutside, 0},
        {"dragged out and back",
         {kOutside, {kCentre.x + 90, kCentre.y}},
         {kCentre.x + 90, kCentre.y},
         1},
        {"released just past the edge", {}, {kCentre.x + 101, kCentre.y}, 0},
    };
    for (const Case& c : cases) {
        Object* o = box("button", canvasObj, {200, 100});
        auto* b = o->add<Button>();
        int clicks = 0;
        b->onClick = [&] { ++clicks; };
        press(PointerPhase::Down, kCentre);
        for (Vec2 m : c.moves) press(PointerPhase::Move, m);
        press(PointerPhase::Up, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(engine().ui().pressedReceiver(), nullptr) << c.name;
        destroy(o);
    }
}

TEST_F(UiTest, QueuedPointerEventsReachButtonsInTheFrame) {
    auto* b = box("button", canvasObj, {200, 100})->add<Button>();
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    engine().input().queuePointer(PointerPhase::Down, kCentre);
    engine().input().queuePointer(PointerPhase::Up, kCentre);
    frames(1);
    EXPECT_EQ(clicks, 1);
}

// A controller made in the frame before a click has started by the time the click runs,
// whether the click comes from the pointer queue or straight from the driver.
TEST_F(UiTest, ClickRunsAfterTheStartOfComponentsMadeBeforeIt) {
    struct Starter : Component {
        bool begun = false;
        void start() override { begun = true; }
    };
    for (bool queued : {true, false}) {
        auto* b = box("button", canvasObj, {200, 100})->add<Button>();
        auto* s = Object::create("controller")->add<Starter>();
        bool sawStart = false;
        b->onClick = [&] { sawStart = s->begun; };
        if (queued) {
            engine().input().queuePointer(PointerPhase::Down, kCentre);
            engine().input().queuePointer(PointerPhase::Up, kCentre);
            frames(1);
        } else {
            b->click();
        }
        EXPECT_TRUE(sawStart) << (queued ? "pointer" : "direct click");
        destroy(b->object());
        destroy(s->object());
        frames(1);
    }
}

TEST_F(UiTest, ClickIsIgnoredUnlessInteractableAndActive) {
    Object* o = box("button", canvasObj, {200, 100});
    auto* b = o->add<Button>();
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    b->interactable = false;
    b->click();
    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    o->setActive(false);
    b->click();
    EXPECT_EQ(clicks, 0);
    o->setActive(true);
    b->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TopmostGraphicDecidesAndBlocksWithoutAReceiver) {
    Object* play = box("play", canvasObj, {600, 600});
    auto* area = play->add<PointerArea>();
    int downs = 0;
    area->onDown = [&](Vec2) { ++downs; };
    Object* panel = box("panel", canvasObj, {300, 300});  // later sibling: on top

    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(downs, 0) << "a panel without a receiver blocks what lies below";

    press(PointerPhase::Down, {kCentre.x + 200, kCentre.y});  // beside the panel
    press(PointerPhase::Up, {kCentre.x + 200, kCentre.y});
    EXPECT_EQ(downs, 1);

    panel->get<UiImage>()->takesPointer = false;
    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(downs, 2) << "graphics that are no raycast targets let the press through";

    panel->get<UiImage>()->takesPointer = true;
    panel->setActive(false);
    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(downs, 3) << "inactive objects are never hit";

    // A label (no raycast by default) on a button's child still presses the button.
    panel->setActive(true);
    auto* b = panel->add<Button>();
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    Object* label = element("label", panel, {0, 0}, {1, 1}, {});
    label->add<UiImage>();  // a raycast child: its nearest receiver is the button above
    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 3);
}

TEST_F(UiTest, HigherSortingOrderCanvasIsOnTop) {
    Object* laterObj = Object::create("Later");
    Canvas* later = laterObj->add<Canvas>();
    auto* early = box("early", canvasObj, {200, 100})->add<Button>();
    auto* late = box("late", laterObj, {200, 100})->add<Button>();
    int earlyClicks = 0, lateClicks = 0;
    early->onClick = [&] { ++earlyClicks; };
    late->onClick = [&] { ++lateClicks; };

    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(lateClicks, 1) << "same order: the canvas made later draws last, on top";

    canvas->drawOrder = 5;
    press(PointerPhase::Down, kCentre);
    press(PointerPhase::Up, kCentre);
    EXPECT_EQ(earlyClicks, 1);
    EXPECT_EQ(lateClicks, 1);
    EXPECT_EQ(engine().ui().canvases(), (std::vector<Canvas*>{later, canvas}));
}

TEST_F(UiTest, PressedPointerAreaFollowsTheDragAnywhere) {
    auto* area = box("play", canvasObj, {200, 100})->add<PointerArea>();
    std::vector<std::string> got;
    auto note = [&](const char* what) {
        return [&got, what](Vec2 p) {
            got.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                          std::to_string(int(p.y)));
        };
    };
    area->onDown = note("down");
    area->onMove = note("move");
    area->onUp = note("up");
    press(PointerPhase::Move, kCentre);  // not pressed: nothing
    press(PointerPhase::Down, kCentre);
    EXPECT_TRUE(area->held());
    press(PointerPhase::Move, {700, 1300});
    press(PointerPhase::Up, {5, 6});
    EXPECT_FALSE(area->held());
    press(PointerPhase::Move, kCentre);
    EXPECT_EQ(got, (std::vector<std::string>{"down 375,667", "move 700,1300", "up 5,6"}));
}

TEST_F(UiTest, ReceiverTakenAwayMidPressGetsNothingMore) {
    struct Case {
        const char* name;
        void (*takeAway)(Object*, PointerArea*);
    };
    const Case cases[] = {
        {"destroyed", [](Object* o, PointerArea*) { destroy(o); }},
        {"deactivated", [](Object* o, PointerArea*) { o->setActive(false); }},
        {"deactivated and back",
         [](Object* o, PointerArea*) {
             o->setActive(false);
             o->setActive(true);
         }},
        {"disabled", [](Object*, PointerArea* a) { a->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        Object* o = box("play", canvasObj, {200, 100});
        auto* area = o->add<PointerArea>();
        int after = 0;
        press(PointerPhase::Down, kCentre);
        area->onMove = [&](Vec2) { ++after; };
        area->onUp = [&](Vec2) { ++after; };
        c.takeAway(o, area);
        press(PointerPhase::Move, kCentre);
        press(PointerPhase::Up, kCentre);
        EXPECT_EQ(after, 0) << c.name;
        EXPECT_EQ(engine().ui().pressedReceiver(), nullptr) << c.name;
        destroy(o);
        frames(1);
    }
}

// Presses look through what was found at the last tree change: every change of the tree
// must show in the very next press, and a move (no tree change) too.
TEST_F(UiTest, PressesSeeEachTreeChangeAtOnce) {
    struct Case {
        const char* name;
        void (*change)(Object* top, Object* below);
        const char* wants;  // which box the centre press reaches then
    };
    const Case cases[] = {
        {"nothing", [](Object*, Object*) {}, "top"},
        {"moved away",
         [](Object* t, Object*) {
             t->setLocalPosition({300, 0, 0});
         },
         "below"},
        {"destroyed", [](Object* t, Object*) { destroy(t); }, "below"},
        {"deactivated", [](Object* t, Object*) { t->setActive(false); }, "below"},
        {"graphic disabled", [](Object* t, Object*) { t->get<UiImage>()->setEnabled(false); },
         "below"},
        {"receiver disabled", [](Object* t, Object*) { t->get<PointerArea>()->setEnabled(false); },
         "none"},
        {"reordered under", [](Object* t, Object*) { t->setSiblingIndex(0); }, "below"},
        {"reparented under",
         [](Object* t, Object* b) {
             Object* holder = Object::create("holder", b->parent());
             holder->setSiblingIndex(0);
             t->setParent(holder);
         },
         "below"},
        {"new cover",
         [](Object* t, Object*) {
             Object* cover = Object::create("cover", t->parent());
             auto* rt = cover->add<UiRect>();
             rt->rectSize = {400, 400};
             cover->add<UiImage>();
         },
         "none"},
    };
    for (const Case& c : cases) {
        Object* root = Object::create("root", canvasObj);
        Object* below = box("below", root, {200, 100});
        Object* top = box("top", root, {200, 100});
        std::string got = "none";
        below->add<PointerArea>()->onDown = [&](Vec2) { got = "below"; };
        top->add<PointerArea>()->onDown = [&](Vec2) { got = "top"; };
        press(PointerPhase::Down, kCentre);  // looks the tree up before the change
        press(PointerPhase::Up, kCentre);
        EXPECT_EQ(got, "top") << c.name;
        c.change(top, below);
        got = "none";
        press(PointerPhase::Down, kCentre);
        press(PointerPhase::Up, kCentre);
        EXPECT_EQ(got, c.wants) << c.name;
        destroy(root);
        frames(1);
    }
}

TEST_F(UiTest, ButtonsBoundToAHandlerInCreationOrder) {
    auto make = [&](const char* handler) {
        Object* o = box("b", canvasObj, {10, 10});
        auto* b = o->add<Button>();
        b->handler = handler;
        return b;
    };
    Button* first = make("menuManage.onStartClick");
    Button* other = make("menuManage.onShopClick");
    Button* inactive = make("menuManage.onStartClick");
    Button* locked = make("menuManage.onStartClick");
    Button* last = make("menuManage.onStartClick");
    Button* dead = make("menuManage.onStartClick");
    inactive->object()->setActive(false);
    locked->interactable = false;
    destroy(dead->object());
    // Moving a button earlier in the hierarchy keeps creation order.
    last->object()->setSiblingIndex(0);
    EXPECT_EQ(UiSystem::buttonsBoundTo("menuManage.onStartClick"),
              (std::vector<Button*>{first, last}));
    EXPECT_EQ(UiSystem::buttonsBoundTo("menuManage.onShopClick"), (std::vector<Button*>{other}));
    EXPECT_TRUE(UiSystem::buttonsBoundTo("nobody.none").empty());
}

// --- graphics ------------------------------------------------------------------------

TEST(UiImageFill, AmountIsClampedOnSet) {
    const std::pair<float, float> cases[] = {
        {-0.5f, 0},
        {0, 0},
        {0.6f, 0.6f},
        {1, 1},
        {1.7f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (auto [in, want] : cases) {
        UiImage img;
        img.setFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), want) << in;
    }
}

TEST_F(UiTest, SetNativeSizeUsesTheSpritePixels) {
    Object* o = element("icon", canvasObj, {0, 0}, {1, 1}, {});
    auto* img = o->add<UiImage>();
    img->sprite = Sprite::make("icon", Image(64, 32));
    img->setNativeSize();
    expectVec(o->get<UiRect>()->size(), {64, 32});
}

// On a small screen (or under a scale of its own) a text is drawn no smaller than the
// readable floor; large texts, and screens where it is already large, are left alone.
TEST_F(UiTest, TextsKeepTheReadableFloorOnSmallScreens) {
    engine().ui().setMinTextPixels(17);
    const struct {
        Vec2 screen;
        float size;
        float ownScale;
        float wantPx;
    } cases[] = {
        {{750, 1334}, 30, 1, 30},     // as designed
        {{750, 1334}, 16, 1, 17},     // a design size under the floor
        {{360, 640}, 30, 1, 17},      // 14 px on this screen
        {{360, 640}, 80, 1, 38},      // large enough anyway
        {{750, 1334}, 30, 0.4f, 17},  // shrunk by its own scale
    };
    for (const auto& c : cases) {
        engine().setScreenSize(int(c.screen.x), int(c.screen.y));
        Object* o = element("label", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 200});
        o->setLocalScale({c.ownScale, c.ownScale, 1});
        auto* t = o->add<UiText>();
        t->text = "HIGHEST RECORD";
        t->fontSize = c.size;
        EXPECT_NEAR(t->layout().sizePx, c.wantPx, 1) << c.screen.x << " " << c.size;
        destroy(o);
    }
    engine().ui().setMinTextPixels(0);
}

TEST_F(UiTest, RichTextRunsCarryTheirColours) {
    Object* o = element("label", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
    auto* t = o->add<UiText>();
    t->color = Color{1, 1, 1, 0.5f};
    t->text = "得分 <color=#ff0000>100</color> pts";
    std::vector<TextRun> runs = t->runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "100");
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(runs[0].color, (Color{1, 1, 1, 0.5f}));
    t->richText = false;
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_EQ(t->runs()[0].text, t->text);
}

// Draws the UI offscreen and reads pixels back.
class UiDrawTest : public UiTest {
protected:
    Image drawn() {
        auto gfx = GfxDevice::createOffscreen(750, 1334);
        gfx->beginFrame(Color{0, 0, 0, 1});
        engine().ui().draw(*gfx);
        return gfx->readPixels();
    }
    static Color pixel(const Image& img, int x, int y) {
        const uint8_t* p = img.at(x, y);
        return Color::bytes(p[0], p[1], p[2], p[3]);
    }
    static bool near(Color a, Color b, float tol = 0.03f) {
        return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol &&
               std::fabs(a.b - b.b) < tol;
    }
    static constexpr Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1},
        kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
};

TEST_F(UiDrawTest, LaterSiblingsDrawOverEarlierOnes) {
    box("back", canvasObj, {200, 100})->get<UiImage>()->color = kRed;
    box("front", canvasObj, {100, 50})->get<UiImage>()->color = kGreen;
    Image img = drawn();
    EXPECT_TRUE(near(pixel(img, 375, 667), kGreen));
    EXPECT_TRUE(near(pixel(img, 290, 667), kRed));
    EXPECT_TRUE(near(pixel(img, 260, 667), kBlack));
}

TEST_F(UiDrawTest, PressedButtonShrinksAndLockedOneDims) {
    Object* o = box("button", canvasObj, {200, 100});
    auto* b = o->add<Button>();
    Vec2 nearEdge{kCentre.x - 96, kCentre.y};  // inside the box, outside 0.92 of it
    EXPECT_TRUE(near(pixel(drawn(), int(nearEdge.x), int(nearEdge.y)), kWhite));
    press(PointerPhase::Down, kCentre);
    Image held = drawn();
    EXPECT_TRUE(near(pixel(held, int(nearEdge.x), int(nearEdge.y)), kBlack));
    EXPECT_TRUE(near(pixel(held, 375, 667), kWhite));
    press(PointerPhase::Move, kOutside);  // pointer off the button: normal look again
    EXPECT_TRUE(near(pixel(drawn(), int(nearEdge.x), int(nearEdge.y)), kWhite));
    press(PointerPhase::Up, kOutside);
    b->interactable = false;
    Color dim = pixel(drawn(), 375, 667);
    EXPECT_LT(dim.r, 0.9f);
    EXPECT_GT(dim.r, 0.1f);
}

TEST_F(UiDrawTest, SlicedImageKeepsItsBorderAndStretchesTheMiddle) {
    // A 30×30 sprite: a 10-pixel frame, blue along the top and red elsewhere, around a
    // green middle.
    Image art(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            Color c = !frame ? kGreen : y < 10 ? kBlue : kRed;
            uint8_t* p = art.at(x, y);
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    auto* img = box("panel", canvasObj, {300, 200})->get<UiImage>();
    img->sprite = Sprite::make("frame", art);
    img->type = UiImage::Type::Sliced;
    img->border = SliceBorder(10);
    Image out = drawn();
    // The panel spans x 225..525, y 567..767; samples keep clear of the seams.
    const std::pair<Vec2, Color> samples[] = {
        {{230, 667}, kRed},   {{520, 667}, kRed},   {{375, 572}, kBlue},  {{375, 762}, kRed},
        {{260, 667}, kGreen}, {{375, 667}, kGreen}, {{490, 740}, kGreen}, {{230, 762}, kRed},
    };
    for (auto [at, want] : samples)
        EXPECT_TRUE(near(pixel(out, int(at.x), int(at.y)), want)) << at.x << "," << at.y;
}

TEST_F(UiDrawTest, FilledImageShowsItsAmountEvenWhenTurned) {
    Object* o = box("bar", canvasObj, {200, 100});
    auto* img = o->get<UiImage>();
    img->type = UiImage::Type::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = FillOrigin::Left;
    img->setFillAmount(0.5f);
    Image flat = drawn();
    EXPECT_TRUE(near(pixel(flat, 300, 667), kWhite));
    EXPECT_TRUE(near(pixel(flat, 450, 667), kBlack));
    // Turned a quarter counter-clockwise, the left half ends up at the bottom.
    o->setLocalEulerAngles({0, 0, 90});
    Image turned = drawn();
    EXPECT_TRUE(near(pixel(turned, 375, 667 + 50), kWhite));
    EXPECT_TRUE(near(pixel(turned, 375, 667 - 50), kBlack));
}

TEST_F(UiDrawTest, RichTextColourRunsReachThePixels) {
    Object* o = element("label", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 300});
    auto* t = o->add<UiText>();
    t->fontSize = 200;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kWhite;
    t->text = "<color=#00ff00>田</color>田";
    TextLayout lay = t->layout();
    ASSERT_EQ(lay.runs.size(), 2u);
    EXPECT_EQ(lay.runs[0].color, kGreen);
    EXPECT_EQ(lay.runs[1].color, kWhite);
    // Each run's glyph box holds ink of its own colour and none of the other's.
    Image out = drawn();
    auto count = [&](const PlacedRun& r, Color c) {
        int n = 0;
        for (int y = int(r.pos.y); y < int(r.pos.y + lay.lineHeight); ++y)
            for (int x = int(r.pos.x); x < int(r.pos.x + r.width); ++x)
                n += near(pixel(out, x, y), c, 0.1f);
        return n;
    };
    EXPECT_GT(count(lay.runs[0], kGreen), 500);
    EXPECT_EQ(count(lay.runs[0], kWhite), 0);
    EXPECT_GT(count(lay.runs[1], kWhite), 500);
    EXPECT_EQ(count(lay.runs[1], kGreen), 0);
}

TEST_F(UiDrawTest, AnEntranceGrowsAndFadesInWhileFrozenAndPressesLandAtTheFinalPlace) {
    engine().time().timeScale = 0;  // a paused game's screens open too
    Object* screen = box("screen", canvasObj, {400, 400});
    screen->get<UiImage>()->color = kRed;
    auto* appear = screen->add<UiAppear>();
    appear->duration = 0.2f;
    appear->fromScale = 0.5f;
    appear->fromAlpha = 0;
    int clicks = 0;
    screen->add<Button>()->onClick = [&] { ++clicks; };
    frames(1);
    const Vec2 nearEdge{kCentre.x + 180, kCentre.y};  // inside the final box only
    Image early = drawn();
    EXPECT_TRUE(near(pixel(early, int(nearEdge.x), int(nearEdge.y)), kBlack)) << "still small";
    EXPECT_LT(pixel(early, 375, 667).r, 0.6f) << "still faint";
    press(PointerPhase::Down, nearEdge);
    press(PointerPhase::Up, nearEdge);
    EXPECT_EQ(clicks, 1) << "the press answers at the final place";
    frames(12);
    Image done = drawn();
    EXPECT_TRUE(near(pixel(done, int(nearEdge.x), int(nearEdge.y)), kRed));
    EXPECT_TRUE(near(pixel(done, 375, 667), kRed));
    screen->setActive(false);  // shown again: the entrance plays again
    screen->setActive(true);
    EXPECT_TRUE(appear->playing());
    engine().time().timeScale = 1;
}

}  // namespace

namespace {

TEST_F(UiDrawTest, AWideWindowKeepsTheGameInACentredPortraitFrame) {
    engine().setScreenSize(1600, 900);
    engine().setPortraitFrame(9.0f / 16.0f);
    const Rect frame = engine().frameRect();
    EXPECT_FLOAT_EQ(frame.w, 506);
    EXPECT_FLOAT_EQ(frame.x, 547);
    EXPECT_EQ(engine().screenWidth(), 506) << "the game reads its frame";
    EXPECT_EQ(engine().screenHeight(), 900);
    Object* fill = element("fill", canvasObj, {0, 0}, {1, 1}, {0, 0});
    fill->add<UiImage>()->color = kRed;
    Image shot = engine().screenshot();
    EXPECT_EQ(shot.width, 1600);
    EXPECT_TRUE(near(pixel(shot, 800, 450), kRed));
    EXPECT_TRUE(near(pixel(shot, 550, 450), kRed));
    EXPECT_FALSE(near(pixel(shot, 540, 450), kRed)) << "the sides are not the game's";
    EXPECT_FALSE(near(pixel(shot, 1560, 450), kRed));
    // Presses are the game's: relative to the frame.
    int clicks = 0;
    Object* b = box("button", canvasObj, {100, 100});
    b->add<Button>()->onClick = [&] { ++clicks; };
    press(PointerPhase::Down, {253, 450});
    press(PointerPhase::Up, {253, 450});
    EXPECT_EQ(clicks, 1);
    engine().setPortraitFrame(0);
    EXPECT_EQ(engine().screenWidth(), 1600);
}

// A dim over the frame dims the sides too, while what it holds stays in the frame; and the
// sides continue their picture as it covers the frame, without a seam at the frame's edge.
TEST_F(UiDrawTest, FullScreenOverlaysCoverTheWholeWindowAndTheSidesContinueTheirPicture) {
    engine().setScreenSize(1600, 900);
    Image ramp(36, 64);  // red growing to the right: shows where each copy lies, and its turn
    for (int y = 0; y < ramp.height; ++y)
        for (int x = 0; x < ramp.width; ++x) {
            uint8_t* p = ramp.at(x, y);
            p[0] = uint8_t(x * 7);
            p[3] = 255;
        }
    engine().setPortraitFrame(9.0f / 16.0f, Sprite::make("ramp", ramp));
    Object* dim = element("dim", canvasObj, {0, 0}, {1, 1}, {0, 0});
    dim->get<UiRect>()->coversWindow = true;
    dim->add<UiImage>()->color = Color{0, 0, 1, 1};
    Object* card = element("card", dim, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    card->add<UiImage>()->color = kRed;
    Image shot = engine().screenshot();
    EXPECT_TRUE(near(pixel(shot, 800, 450), kRed)) << "the card stays in the middle";
    for (int x : {5, 300, 540, 1060, 1590})
        EXPECT_TRUE(near(pixel(shot, x, 450), Color{0, 0, 1, 1})) << x;
    dim->setActive(false);
    shot = engine().screenshot();
    // The frame (547..1053) holds the picture covering it (506 px wide): just outside the
    // frame's edges the sides run on with the picture's own edge colours, mirrored beyond.
    EXPECT_LT(pixel(shot, 544, 450).r, 0.1f) << "the left edge of the picture: dark";
    EXPECT_GT(pixel(shot, 1056, 450).r, 0.75f) << "the right edge: bright";
    EXPECT_GT(pixel(shot, 60, 450).r, 0.6f) << "a mirrored copy: bright at its far end";
    engine().setPortraitFrame(0);
}

}  // namespace
