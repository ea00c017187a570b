#include "platform/game_context.h"

#include "engine/engine.h"
#include "platform/native_bridge.h"

namespace mf {

gameContext*& gameContext::inUse() {
    static gameContext* ctx = nullptr;
    return ctx;
}

gameContext& gameContext::current() {
    static gameContext fallback;  // before any run was installed (tools, benches)
    gameContext* ctx = inUse();
    return ctx ? *ctx : fallback;
}

gameContext::~gameContext() {
    if (NativeBridge* b = bridge.get()) eng::destroy(b->object());
    if (inUse() == this) inUse() = nullptr;
}

std::unique_ptr<gameContext> makeGameContext() {
    // A bridge serves the context in use only: the host's messages go to the one object
    // "NativeBridge".
    gameContext& before = gameContext::current();
    if (NativeBridge* b = before.bridge.get()) eng::destroy(b->object());
    before.bridge.reset();
    auto ctx = std::make_unique<gameContext>();
    gameContext::inUse() = ctx.get();
    return ctx;
}

}  // namespace mf
