/*
 * Turns a host kind's name into a host activity and hands it to the engine. Built-in names are
 * matched first, then kinds that other sources registered during static initialization; a name
 * that matches neither is logged and yields null. The installer at the end runs this choice and
 * its second function clears the activity again.
 */
#include "host/host_factory.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/desktop_host.h"
#include "host/none_host.h"
#include "host/record_host.h"
#include "platform/mini_manage.h"
#include "scenes/game.h"

namespace mf {
namespace {

// A function-local static is built on first use, so registrations from other sources' static
// initializers work in whatever order those run.
std::map<std::string, HostMaker>& extraKinds() {
    static std::map<std::string, HostMaker> kinds;
    return kinds;
}

}  // namespace

// The constant true lets a namespace-scope constant's initializer do the registering. A repeated
// kind replaces the earlier maker.
bool registerHostKind(const std::string& kind, HostMaker maker) {
    extraKinds()[kind] = maker;
    return true;
}

std::unique_ptr<eng::HostActivity> makeHost(const std::string& kind, const HostOptions& options) {
    if (kind == "none") return makeNoneHost();
    if (kind == "record") return std::make_unique<RecordHost>(options.language);
    if (kind == "desktop") return makeDesktopHost(options);
    if (auto it = extraKinds().find(kind); it != extraKinds().end()) {
        std::unique_ptr<eng::HostActivity> host = it->second(options);
        if (!host)
            eng::logLine("host: the " + kind +
                         " host could not start; running without a host activity");
        return host;
    }
    if (kind == "jni") {
        eng::logLine(
            "host: this build has no jni host (no JDK when it was configured); "
            "running without a host activity");
        return nullptr;
    }
    // Dumping as JSON quotes and escapes the name, so a"b logs as "a\"b"; the replace handler
    // keeps invalid UTF-8 from throwing.
    std::string quoted =
        nlohmann::json(kind).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    eng::logLine("host: unknown host kind " + quoted + "; running without a host activity");
    return nullptr;
}

// The host activity must be in place before the loading screen starts the facade, which
// decides from it whether the game runs inside a host activity.
static RegisterInstaller hostActivity(
    "hostActivity",
    [](const GameOptions& o) {
        eng::engine().android().setActivity(makeHost(o.host, HostOptions{o.lang}));
        miniManage::relay().onDebug = o.debugToasts;
    },
    [] { eng::engine().android().setActivity(nullptr); });

}  // namespace mf
