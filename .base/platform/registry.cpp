#include "platform/registry.h"

namespace mf {

// Function-local statics: registrations run during static initialisation, in any order.
std::map<std::string, DumpFn>& dumpSections() {
    static std::map<std::string, DumpFn> m;
    return m;
}
std::map<std::string, DumpFn>& screenDumps() {
    static std::map<std::string, DumpFn> m;
    return m;
}

}  // namespace mf
