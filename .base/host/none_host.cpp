/*
 * The factory allocates nothing; the empty pointer itself is the result.
 */
#include "host/none_host.h"

namespace mf {

std::unique_ptr<eng::HostActivity> makeNoneHost() {
    return nullptr;
}

}  // namespace mf
