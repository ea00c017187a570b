/*
 * Destroys its own object from the particle-stop callback, so no timer is needed.
 */
#include "balls/auto_particle.h"

#include "engine/object.h"

namespace mf {

void autoParticle::onParticlesStopped() {
    eng::destroy(object());
}

}  // namespace mf
