// Builds the first match's drop hint into a HUD (see screens/drop_hint.h).
#pragma once

#include "engine/object.h"

namespace mf {

// A small plate over the play area: a pictogram and "press, move to aim, release to
// drop" in the player's language. Takes no presses.
eng::Object* buildDropHint(eng::Object* hudRoot);

}  // namespace mf
