// The shape of the Android layer: calls into the host activity by method name, and
// messages from it delivered to a named object as a call of a named operation.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using HostArg = std::variant<bool, int, std::string>;
std::string hostArgToString(const HostArg& a);
// A call's argument `i` as text or as a flag: empty or false when absent or of another kind.
inline std::string hostTextArg(const std::vector<HostArg>& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}
inline bool hostBoolArg(const std::vector<HostArg>& args, size_t i) {
    if (i < args.size())
        if (auto* b = std::get_if<bool>(&args[i])) return *b;
    return false;
}

// The running host activity. Implementations live in host/.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    // Calls a method of the activity; the result is the method's boolean answer
    // (false for methods that return nothing).
    virtual bool call(const std::string& method, const std::vector<HostArg>& args) = 0;
    // Once a frame on the main thread, so an activity can deliver what it decided.
    virtual void update() {}
    virtual const char* kind() const = 0;  // "none", "record", "desktop"
};

class AndroidLayer {
public:
    // The engine's player class: the running activity, or null without one.
    HostActivity* currentActivity() const { return activity_.get(); }
    void setActivity(std::unique_ptr<HostActivity> a) { activity_ = std::move(a); }

    // From the activity (any thread): a message for object `objectName`, operation
    // `method`, text `arg`. Delivered on the main thread at the start of a frame.
    void sendMessage(const std::string& objectName, const std::string& method,
                     const std::string& arg = "");

    // Engine-internal: delivers the queued messages. Only operations an object
    // registered by name are reachable; anything else is logged and ignored.
    void deliver();

private:
    struct Message {
        std::string object, method, arg;
    };
    std::unique_ptr<HostActivity> activity_;
    std::vector<Message> queue_;
    std::mutex mutex_;  // messages may come from the activity's own thread
};

}  // namespace eng
