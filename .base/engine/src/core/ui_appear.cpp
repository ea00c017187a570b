/*
 * Gathers unscaled frame time while an entrance plays and turns it into an eased draw scale and
 * opacity, which UiSystem::draw applies without touching the object's own transform.
 */
#include "engine/ui_appear.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween.h"

namespace eng {

float UiAppear::progress() const {
    // A duration of zero or less counts as finished, which also avoids the division.
    return duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
}

float UiAppear::drawScale() const {
    return fromScale + (1 - fromScale) * evaluate(Ease::OutBack, progress());
}

float UiAppear::drawAlpha() const {
    return fromAlpha + (1 - fromAlpha) * evaluate(Ease::OutQuad, progress());
}

void UiAppear::update() {
    if (playing()) elapsed_ += engine().time().unscaledDeltaTime;
}

}  // namespace eng
