/*
 * Animates the combo tip with tween sequences, working in pixels above the bottom edge. showTip
 * picks the pictures, resets position, scale and colour, and plays the entrance; its completion
 * schedules hideTip by name, whose own sequence ends by deactivating the tip's object. A new tip
 * may interrupt an old one at any stage, so showTip first clears the pending call and the running
 * tweens.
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
// Both colours are white and differ only in alpha, so the tail fades without a change of tint.
constexpr eng::Color kOpaque{1, 1, 1, 1};
constexpr eng::Color kClear{1, 1, 1, 0};

int screenHeight() {
    return eng::engine().screenHeight();
}

}  // namespace

eng::Ref<doubleHitManage> doubleHitManage::instance;

doubleHitManage::doubleHitManage() {
    // The name must match the string showTip passes to invoke.
    registerOp("hideTip", [this] { hideTip(); });
}

void doubleHitManage::awake() {
    instance.reset(this);
}

// Screen positions count down from the top, so the value is flipped: on a 1920-pixel screen, y
// 1920 gives height 0. setTipY must stay the exact inverse, since the tweens read through one and
// write through the other.
float doubleHitManage::tipY() const {
    if (!tipTrans) return 0;
    return float(screenHeight()) - tipTrans->screenPosition().y;
}

void doubleHitManage::setTipY(float y) {
    if (!tipTrans) return;
    eng::Vec2 px = tipTrans->screenPosition();
    tipTrans->setScreenPosition({px.x, float(screenHeight()) - y});
}

void doubleHitManage::showTip(int tipLevel) {
    if (!tip || !tuowei || !tipTrans || tuoweiIcon.empty()) return;
    // A hide still pending from the previous tip would otherwise cut this one short.
    cancelInvoke();
    // The tip's own tweens, the sequences included, stop where they are: an earlier
    // arrival must not go on to schedule its exit.
    eng::tw::kill(tip->object());
    // The tail's colour tweens are targeted at its own object, so killing the tip's tweens does
    // not cover them.
    eng::tw::kill(tuowei->object());
    bool english = miniManage::IsEnglish();
    int n = int(tuoweiIcon.size());
    // With five tails, level 7 becomes 4, and its English picture is at index 9.
    tipLevel = std::clamp(tipLevel, 0, n - 1);
    size_t tipIndex = size_t(tipLevel + (english ? kEnglishTipOffset : 0));
    if (tipIndex < tipIcon.size()) tip->sprite = tipIcon[tipIndex];
    tuowei->sprite = tuoweiIcon[size_t(tipLevel)];
    // Comes after the sprites are assigned, because the native size is that of the current
    // picture.
    tip->setNativeSize();
    tuowei->setNativeSize();

    setTipY(0);
    eng::Object* t = tip->object();
    t->setLocalScale({1.2f, 1.2f, 1.2f});
    tuowei->color = kOpaque;
    t->setActive(true);

    float half = float(screenHeight() / 2);
    eng::UiImage* tail = tuowei;
    auto seq = eng::tw::sequence();
    // The rise takes 0.3 s; the shrink from 1.2 to 1 and the tail's fade fill the next 0.1 s.
    // hideTip then follows a second later, about 1.4 s after the start.
    seq->insert(
        0, eng::tw::to([this] { return tipY(); }, [this](float y) { setTipY(y); }, half, 0.3f, t));
    seq->insert(0.3f, eng::tw::scale(t, 1.0f, 0.1f));
    seq->insert(0.3f, eng::tw::toColor([tail] { return tail->color; },
                                       [tail](eng::Color c) { tail->color = c; }, kClear, 0.1f,
                                       tail->object()));
    // Makes the tip's object the target of the whole sequence, so the kill at the top of showTip
    // also stops its completion.
    seq->setTarget(t);
    seq->onComplete([this] { invoke("hideTip", 1.0f); });
}

void doubleHitManage::hideTip() {
    if (!tip || !tuowei || !tipTrans) return;
    eng::Object* t = tip->object();
    int h = screenHeight();
    eng::UiImage* tail = tuowei;
    auto seq = eng::tw::sequence();
    // The tip dips before it leaves: on a 1920-pixel screen it goes from 960 to 910 in 0.1 s, then
    // up to 1920 in another 0.1 s while the tail reappears.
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

// Hides the tip at once, without the exit animation.
void doubleHitManage::hideAll() {
    if (tip) tip->object()->setActive(false);
}

}  // namespace mf
