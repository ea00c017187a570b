/*
 * Gives TweenManager an empty Impl and an update that does nothing.
 */
#include "engine/tween.h"
namespace eng {
struct TweenManager::Impl {};
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::update(float, float) {}
}  // namespace eng
