/*
 * Translates one SDL event at a time into at most one queued input event, with positions scaled to
 * the drawable and flipped to count from the bottom. A request to quit goes back to the caller in
 * the result instead, so it works even when there is no input system.
 */
#include "app/desktop/SdlInput.h"

#include "platform/input/InputSystem.h"

namespace pandal {

SdlInputResult FeedSdlEvent(const SDL_Event& event, InputSystem* input, int windowWidth, int windowHeight,
                            int drawableWidth, int drawableHeight)
{
    SdlInputResult result;
    // For an 800 by 600 window with a 1600 by 1200 drawable both scales are 2, and a mouse at
    // (100, 50) lands at (200, 1100). A window without size falls back to a scale of 1.
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
    auto mouseAt = [&](int x, int y) { return Vec2{x * sx, drawableHeight - y * sy}; };
    // Fractions need no window size: (0.25, 0.25) on that drawable gives (400, 900).
    auto fingerAt = [&](float x, float y) { return Vec2{x * drawableWidth, (1.0f - y) * drawableHeight}; };
    // Fingers index from 0 in the engine; SDL's ids are arbitrary 64-bit numbers.
    auto finger = [](SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); };

    switch (event.type) {
    case SDL_QUIT:
        result.quit = true;
        break;
    case SDL_KEYDOWN:
        // Escape is the phone's back button: it leaves the game.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            result.quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers too; the mouse copies SDL makes of them would press twice.
        if (!input || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input->Queue(InputEvent::Down(kMousePointerId, mouseAt(event.button.x, event.button.y)));
        else
            input->Queue(InputEvent::Up(kMousePointerId, mouseAt(event.button.x, event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (input && event.motion.which != SDL_TOUCH_MOUSEID)
            input->Queue(InputEvent::Move(kMousePointerId, mouseAt(event.motion.x, event.motion.y)));
        break;
    case SDL_MOUSEWHEEL:
        if (input && event.wheel.which != SDL_TOUCH_MOUSEID) {
            float y = static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign; negating it gives the same direction on
            // either setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                y = -y;
            input->Queue(InputEvent::Wheel(y));
        }
        break;
    // The id keeps its low 31 bits, so it is never negative, and down, move and up of one finger
    // carry the same number.
    case SDL_FINGERDOWN:
        if (input)
            input->Queue(InputEvent::Down(finger(event.tfinger.fingerId), fingerAt(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERMOTION:
        if (input)
            input->Queue(InputEvent::Move(finger(event.tfinger.fingerId), fingerAt(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERUP:
        if (input)
            input->Queue(InputEvent::Up(finger(event.tfinger.fingerId), fingerAt(event.tfinger.x, event.tfinger.y)));
        break;
    default:
        break;
    }
    return result;
}

} // namespace pandal
