/*
 * Cancels the UI's current press when the receiver holding it deactivates.
 */
#include "engine/pointer_receiver.h"

#include "engine/engine.h"
#include "engine/ui.h"

namespace eng {

void PointerReceiver::onDeactivate() {
    if (engine().ui().pressedReceiver() == this) engine().ui().cancelPress();
}

}  // namespace eng
