/*
 * Keeps a component's enabled state and its table of named operations, and ties both to the
 * engine: invoke() queues a name as a timer, and once it is due the engine runs it through
 * callOp().
 */
#include "engine/component.h"

#include "engine/engine.h"

namespace eng {

Component::Component() : token_(std::make_shared<bool>(true)) {}
Component::~Component() {
    *token_ = false;
}

bool Component::isLive() const {
    return alive() && enabled_ && object_ && object_->activeInTree();
}

void Component::setEnabled(bool on) {
    if (on == enabled_ || !alive()) return;
    enabled_ = on;
    Object::touchTree();
    // While the object is inactive or under construction only the flag changes; no hook runs from
    // here.
    if (!object_ || !object_->activeInTree() || engine().constructing()) return;
    if (on && awoken_ && !enabledCalled_) {
        // Set before the hook, so an onActivate() that disables the component again still gets its
        // onDeactivate().
        enabledCalled_ = true;
        onActivate();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDeactivate();
    }
}

void Component::registerOp(const std::string& name, std::function<void()> op) {
    ops_[name] = std::move(op);
}

void Component::registerMessage(const std::string& name,
                                std::function<void(const std::string&)> op) {
    messages_[name] = std::move(op);
}

void Component::invoke(const std::string& name, float delay) {
    if (!alive()) return;
    engine().scheduleTimer(this, name, delay);
}

void Component::cancelInvoke() {
    // A null name matches every timer of this component.
    engine().cancelTimers(this, nullptr);
}
void Component::cancelInvoke(const std::string& name) {
    engine().cancelTimers(this, &name);
}
bool Component::isInvoking(const std::string& name) const {
    return engine().hasTimer(this, name);
}

bool Component::callOp(const std::string& name) {
    auto it = ops_.find(name);
    if (it == ops_.end() || !alive()) return false;
    auto op = it->second;  // the op may re-register itself
    op();
    return true;
}

bool Component::callMessage(const std::string& name, const std::string& arg) {
    if (!alive()) return false;
    if (auto it = messages_.find(name); it != messages_.end()) {
        auto op = it->second;
        op(arg);
        return true;
    }
    // Without a message handler of this name, the plain operation runs and arg is dropped.
    return callOp(name);
}

}  // namespace eng
