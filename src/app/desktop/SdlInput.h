#pragma once
// SDL events into the engine's input system. SDL reports the mouse in window
// points from the top-left and fingers as fractions of the window; the engine
// wants framebuffer pixels from the bottom-left.
#include <SDL.h>

namespace pandal {

class InputSystem;

struct SdlInputResult {
    bool quit = false;
};

// window: points; drawable: pixels (differ on high-density screens).
SdlInputResult FeedSdlEvent(const SDL_Event& event, InputSystem* input, int windowWidth, int windowHeight,
                            int drawableWidth, int drawableHeight);

} // namespace pandal
