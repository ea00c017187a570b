/*
 * Gives RenderSystem and UiSystem empty Impls and bodies that do nothing, so simulating,
 * dispatching and drawing leave their arguments untouched.
 */
#include "engine/render.h"
#include "engine/ui.h"
namespace eng {
struct RenderSystem::Impl {};
RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;
void RenderSystem::simulate(float) {}
void RenderSystem::draw(GfxDevice&) {}
struct UiSystem::Impl {};
UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;
void UiSystem::dispatch(const PointerEvent&) {}
void UiSystem::draw(GfxDevice&) {}
}  // namespace eng
