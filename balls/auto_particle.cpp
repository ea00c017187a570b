/*
 * Destroys the component's whole game object once its particle system stops.
 */
#include "balls/auto_particle.h"

#include "engine/object.h"

namespace mf {

void autoParticle::onParticleSystemStopped() {
    eng::destroy(gameObject());
}

}  // namespace mf
