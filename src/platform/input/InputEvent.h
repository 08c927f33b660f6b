#pragma once
// What a front end, the headless driver or a test tells the input system. The
// mouse is pointer kMousePointerId; fingers use their own ids (0 and up).
#include "platform/Math.h"

namespace pandal {

inline constexpr int kMousePointerId = -1;

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel };
    Kind kind = Kind::PointerMove;
    int pointerId = kMousePointerId;
    Vec2 position; // screen pixels, origin bottom left, y up
    float wheel = 0.0f; // notches, up positive

    static InputEvent Down(int pointerId, Vec2 position) { return {Kind::PointerDown, pointerId, position, 0.0f}; }
    static InputEvent Move(int pointerId, Vec2 position) { return {Kind::PointerMove, pointerId, position, 0.0f}; }
    static InputEvent Up(int pointerId, Vec2 position) { return {Kind::PointerUp, pointerId, position, 0.0f}; }
    static InputEvent Wheel(float delta) { return {Kind::Wheel, kMousePointerId, {}, delta}; }
};

} // namespace pandal
