/*
 * Holds messages addressed to objects by name until deliver() hands them to components;
 * sendMessage() only queues, so no receiver runs inside it.
 */
#include "engine/android.h"

#include "engine/engine.h"

namespace eng {

std::string hostArgToString(const HostArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return std::get<std::string>(a);
}

void AndroidLayer::sendMessage(const std::string& objectName, const std::string& method,
                               const std::string& arg) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({objectName, method, arg});
}

void AndroidLayer::deliver() {
    std::vector<Message> msgs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole queue releases the mutex before any receiver runs, so one that calls
        // sendMessage() does not deadlock; its message waits for the next deliver().
        msgs.swap(queue_);
    }
    for (const Message& m : msgs) {
        Object* obj = engine().findObject(m.object);
        if (!obj) {
            logLine("Android message to unknown object \"" + m.object + "\" ignored (" + m.method +
                    ")");
            continue;
        }
        bool handled = false;
        // The first live component to handle the message ends the search, so later ones on the
        // same object do not get it.
        for (size_t i = 0; i < obj->components().size() && !handled; ++i) {
            Component* c = obj->components()[i].get();
            if (c->alive() && c->hasMessage(m.method)) handled = c->callMessage(m.method, m.arg);
        }
        if (!handled)
            logLine("Android message \"" + m.method + "\" for \"" + m.object +
                    "\" has no receiver; ignored");
    }
}

}  // namespace eng
