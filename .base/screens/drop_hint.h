// The first match's hint of how to drop a ball. It only shows: presses pass through it
// to the play area beneath. It goes for good with the first dropped ball, remembered in
// its own store key so the saved record stays as it is.
#pragma once

#include "engine/component.h"

namespace mf {

class dropHint : public eng::Component {
public:
    // The store key that says the hint was seen; outside the saved record on purpose.
    static constexpr const char* kSeenKey = "dropHintSeen";

    const char* typeName() const override { return "dropHint"; }

protected:
    void start() override;
    void update() override;

private:
    int dropsAtStart_ = 0;
};

}  // namespace mf
