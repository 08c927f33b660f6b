#pragma once
// An orthographic 2D camera at its object's world position. orthographicSize
// is half the visible height in world units; the visible width follows the
// screen's aspect. Screen points are pixels from the bottom-left, y up.
//
// The main camera is the first enabled camera (in the order they were
// enabled, which is hierarchy order for a loaded scene) whose object is
// tagged "MainCamera". Cameras draw in order of depth, lowest first.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class Engine;

class Camera : public Component {
    PANDAL_TYPE(Camera)

    static constexpr const char* mainTag = "MainCamera";

    float orthographicSize = 5.0f;
    std::int32_t depth = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearBackground = true;

    // Null when no enabled camera is tagged "MainCamera" (or without an engine).
    static Camera* Main(const Engine* engine);
    bool IsMain() const;

    Vec2 Position() const;
    // Half the visible width and height in world units on a screen of this size.
    Vec2 HalfExtents(Vec2 screenSize) const;
    Vec2 ScreenToWorldPoint(Vec2 screenPoint, Vec2 screenSize) const;
    Vec2 WorldToScreenPoint(Vec2 worldPoint, Vec2 screenSize) const;
    // On the screen the front end reports (WorldSystem::ScreenSize).
    Vec2 ScreenToWorldPoint(Vec2 screenPoint) const;
    Vec2 WorldToScreenPoint(Vec2 worldPoint) const;
    Vec2 ScreenSize() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pandal
