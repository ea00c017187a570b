/*
 * Cancels the UI's current press when the receiver holding it is disabled.
 */
#include "engine/pointer_receiver.h"

#include "engine/engine.h"
#include "engine/ui.h"

namespace eng {

void PointerReceiver::onDisable() {
    if (engine().ui().pressedReceiver() == this) engine().ui().cancelPress();
}

}  // namespace eng
