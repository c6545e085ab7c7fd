/*
 * Clears per-frame input; the request for text input outlives the frame.
 */
#include "engine/platform/KeyboardInput.h"

namespace engine {

void KeyboardInput::BeginFrame() {
    text_.clear();
    for (bool& p : pressed_)
        p = false;
}

}  // namespace engine
