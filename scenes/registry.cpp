/*
 * Holds the registration tables, each built on its first call and returned by reference, so that
 * all callers edit the same map. The maps sort by key, which makes a walk over names or part
 * numbers independent of registration order.
 */
#include "scenes/registry.h"

namespace mf {

// Function-local statics: registrations run during static initialisation, in any order.
std::map<std::string, std::map<int, SceneBuilder>>& sceneBuilders() {
    static std::map<std::string, std::map<int, SceneBuilder>> m;
    return m;
}
std::map<std::string, DumpFn>& dumpSections() {
    static std::map<std::string, DumpFn> m;
    return m;
}
std::map<std::string, DumpFn>& screenDumps() {
    static std::map<std::string, DumpFn> m;
    return m;
}

std::map<std::string, std::function<void(const GameOptions&)>>& gameInstallers() {
    static std::map<std::string, std::function<void(const GameOptions&)>> m;
    return m;
}
std::map<std::string, std::function<void()>>& gameUninstallers() {
    static std::map<std::string, std::function<void()>> m;
    return m;
}

}  // namespace mf
