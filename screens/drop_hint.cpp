#include "screens/drop_hint.h"

#include "data/common_data.h"
#include "engine/object.h"
#include "engine/store.h"

namespace mf {

namespace {

// Every drop counts a ball towards the player level (and a level-up resets the count
// only after a drop), so any change of the count means a ball was dropped, whether by
// pointer, key or tool.
int dropCount() {
    return commonData::loaded() ? commonData::loaded()->dropBallNums : 0;
}

}  // namespace

void dropHint::start() {
    if (eng::prefs().hasKey(kSeenKey)) {
        object()->setActive(false);
        return;
    }
    dropsAtStart_ = dropCount();
}

void dropHint::update() {
    if (dropCount() == dropsAtStart_) return;
    eng::prefs().setString(kSeenKey, "1");
    object()->setActive(false);
}

}  // namespace mf
