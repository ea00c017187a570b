/*
 * Plays the combo tip as two tween sequences joined by a delayed call: showTip picks the pictures,
 * sizes them and climbs to mid-screen, then schedules hideTip by name. The tweens drive only
 * pathY_, the height on the ideal path; setTipY turns it into a drawn position pulled inside
 * innerArea. The scale has to be settled before the tip is placed, since the pull measures the
 * drawn rectangles.
 */
#include "balls/double_hit_manage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "platform/mini_manage.h"

namespace mf {

namespace {

// Chinese tips come first in the tip array, the English ones from here.
constexpr int kEnglishTipOffset = 5;
constexpr eng::Color kOpaque{1, 1, 1, 1};
constexpr eng::Color kClear{1, 1, 1, 0};

int screenHeight() {
    return eng::engine().screenHeight();
}

}  // namespace

eng::Ref<doubleHitManage> doubleHitManage::instance;

doubleHitManage::doubleHitManage() {
    // The name must stay the same as the string showTip passes to invoke.
    registerOp("hideTip", [this] { hideTip(); });
}

void doubleHitManage::onCreate() {
    instance.reset(this);
}

namespace {

constexpr float kArrivalScale = 1.2f;

eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    return eng::Rect::fromCorners(
        {std::min(a.left(), b.left()), std::min(a.top(), b.top())},
        {std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())});
}

// How far [lo, hi] must move to lie inside [min, max]; when it is too long, lo stays in.
float shiftInside(float lo, float hi, float min, float max) {
    // With bounds 0 to 100, a span of 50 to 120 moves by -20. One of 10 to 130 is too long, so it
    // moves by only -10 and its low end stops at 0.
    if (hi > max) return std::max(max - hi, min - lo);
    if (lo < min) return min - lo;
    return 0;
}

}  // namespace

float doubleHitManage::tipY() const {
    return pathY_;
}

void doubleHitManage::setTipY(float y) {
    // Keeps the unpulled height, so a tween reading tipY continues along the path and not from the
    // corrected position.
    pathY_ = y;
    if (!tipTrans) return;
    // Where the layout puts it, at the height of the path, then pulled into the trough.
    tipTrans->setAnchoredPosition({0, 0});
    // The path counts up from the bottom edge and screen positions count down from the top: on a
    // screen 1000 high, y 300 becomes 700. The x is read after the reset above, so an earlier
    // sideways pull does not add up from frame to frame.
    eng::Vec2 px{tipTrans->screenPosition().x, float(screenHeight()) - y};
    tipTrans->setScreenPosition(px);
    std::optional<eng::Rect> area = innerArea ? innerArea() : std::nullopt;
    if (!area) return;
    eng::Rect drawn = tipTrans->screenRect();
    if (tuoweiTrans) drawn = unite(drawn, tuoweiTrans->screenRect());
    px.x += shiftInside(drawn.left(), drawn.right(), area->left(), area->right());
    // The top wins: a tip that cannot fit lets its tail hang over the floor.
    px.y += shiftInside(drawn.top(), drawn.bottom(), area->top(), area->bottom());
    tipTrans->setScreenPosition(px);
}

float doubleHitManage::fitScale() const {
    std::optional<eng::Rect> area = innerArea ? innerArea() : std::nullopt;
    if (!area || !tipTrans || !tip) return 1;
    eng::Object* t = tip->object();
    eng::Vec3 was = t->localScale();
    // Measures at the arrival scale, the largest the tip is drawn at, then puts the old scale
    // back.
    t->setLocalScale({kArrivalScale, kArrivalScale, kArrivalScale});
    eng::Rect drawn = tipTrans->screenRect();
    if (tuoweiTrans) drawn = unite(drawn, tuoweiTrans->screenRect());
    t->setLocalScale(was);
    float fit = 1;
    // A tip 600 wide in an area 480 wide gives 0.8, so it arrives at 0.96 and rests at 0.8. The
    // tighter of width and height decides.
    if (drawn.w > area->w) fit = std::min(fit, area->w / drawn.w);
    if (drawn.h > area->h) fit = std::min(fit, area->h / drawn.h);
    return fit;
}

void doubleHitManage::showTip(int tipLevel) {
    if (!tip || !tuowei || !tipTrans || tuoweiIcon.empty()) return;
    // Drops a hide still waiting from an earlier tip, which would otherwise cut this one short.
    cancelInvoke();
    // The tip's own tweens, the sequences included, stop where they are: an earlier
    // arrival must not go on to schedule its exit.
    eng::tw::kill(tip->object());
    eng::tw::kill(tuowei->object());
    bool english = miniManage::IsEnglish();
    int n = int(tuoweiIcon.size());
    // The number of tails sets the highest level, and the check for an empty list above keeps this
    // range valid. Level 2 in English then reads tip 7.
    tipLevel = std::clamp(tipLevel, 0, n - 1);
    size_t tipIndex = size_t(tipLevel + (english ? kEnglishTipOffset : 0));
    if (tipIndex < tipIcon.size()) {
        if (!tipIcon[tipIndex] && paintTip) tipIcon[tipIndex] = paintTip(tipIndex);
        tip->sprite = tipIcon[tipIndex];
    }
    eng::SpritePtr& tailPicture = tuoweiIcon[size_t(tipLevel)];
    if (!tailPicture && paintTail) tailPicture = paintTail(size_t(tipLevel));
    tuowei->sprite = tailPicture;
    tip->setNativeSize();
    tuowei->setNativeSize();

    eng::Object* t = tip->object();
    // Needs the native sizes set just above, as the measured rectangles depend on the new
    // pictures.
    fit_ = fitScale();
    float arrival = kArrivalScale * fit_;
    t->setLocalScale({arrival, arrival, arrival});
    setTipY(0);
    tuowei->color = kOpaque;
    t->setActive(true);

    float half = float(screenHeight() / 2);
    eng::UiImage* tail = tuowei;
    auto seq = eng::tw::sequence();
    seq->insert(
        0, eng::tw::to([this] { return tipY(); }, [this](float y) { setTipY(y); }, half, 0.3f, t));
    seq->insert(0.3f, eng::tw::scale(t, fit_, 0.1f));
    seq->insert(0.3f, eng::tw::toColor([tail] { return tail->color; },
                                       [tail](eng::Color c) { tail->color = c; }, kClear, 0.1f,
                                       tail->object()));
    // Tying the sequence to the tip's object lets the kill at the start of showTip find it.
    seq->setTarget(t);
    seq->onComplete([this] { invoke("hideTip", 1.0f); });
}

void doubleHitManage::hideTip() {
    if (!tip || !tuowei || !tipTrans) return;
    eng::Object* t = tip->object();
    int h = screenHeight();
    eng::UiImage* tail = tuowei;
    auto seq = eng::tw::sequence();
    // Dips 50 pixels below the middle before the flight off the top, during which the tail shows
    // again.
    seq->insert(0, eng::tw::to([this] { return tipY(); }, [this](float y) { setTipY(y); },
                               float(h / 2 - 50), 0.1f, t));
    seq->insert(0.1f, eng::tw::to([this] { return tipY(); }, [this](float y) { setTipY(y); },
                                  float(h), 0.1f, t));
    seq->insert(0.1f, eng::tw::toColor([tail] { return tail->color; },
                                       [tail](eng::Color c) { tail->color = c; }, kOpaque, 0.03f,
                                       tail->object()));
    seq->setTarget(t);
    seq->onComplete([t] { t->setActive(false); });
}

void doubleHitManage::hideAll() {
    if (tip) tip->object()->setActive(false);
}

}  // namespace mf
