// Removes a finished particle effect: its object is destroyed when its particle system
// reports the stop (an effect whose stop action is set to report it).
#pragma once

#include "engine/component.h"

namespace mf {

class autoParticle : public eng::Component {
public:
    const char* typeName() const override { return "autoParticle"; }
    void onParticlesStopped() override;
};

}  // namespace mf
