/*
 * Converts between screen pixels and world units for an orthographic view, and joins or leaves the
 * world system's cameras as the component is enabled or disabled. Both conversions build on
 * HalfExtents and Position, so each undoes the other while the screen's sides and orthographicSize
 * are positive. The overloads without a size take it from the world system, or use its default
 * size when there is no such system.
 */
#include "platform/world/Camera.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/world/WorldSystem.h"

namespace pandal {

PANDAL_REGISTER(Camera, Component)
{
    type.Field("orthographicSize", &Camera::orthographicSize).Positive(1e5)
        .Field("depth", &Camera::depth).Range(-32768, 32767)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearBackground", &Camera::clearBackground);
}

namespace {
WorldSystem* WorldOf(const Component& component)
{
    Engine* engine = component.GetEngine();
    return engine ? engine->GetSystem<WorldSystem>() : nullptr;
}
} // namespace

Camera* Camera::Main(const Engine* engine)
{
    WorldSystem* world = engine ? engine->GetSystem<WorldSystem>() : nullptr;
    return world ? world->MainCamera() : nullptr;
}

bool Camera::IsMain() const { return Owner().tag == mainTag; }

Vec2 Camera::Position() const { return Owner().WorldPosition(); }

Vec2 Camera::HalfExtents(Vec2 screenSize) const
{
    // A screen without height counts as square, which avoids dividing by zero. Size 5 on 1920x1080
    // gives about (8.89, 5).
    float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return {orthographicSize * aspect, orthographicSize};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPoint, Vec2 screenSize) const
{
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return Position();
    Vec2 half = HalfExtents(screenSize);
    Vec2 centre = Position();
    // Pixels become -1..1 across the screen, then scale by the half extents: with size 5 on a
    // 200x100 screen, x = 150 gives 0.5 * 10, so 5 units right of the centre.
    return {centre.x + (screenPoint.x / screenSize.x * 2.0f - 1.0f) * half.x,
            centre.y + (screenPoint.y / screenSize.y * 2.0f - 1.0f) * half.y};
}

Vec2 Camera::WorldToScreenPoint(Vec2 worldPoint, Vec2 screenSize) const
{
    Vec2 half = HalfExtents(screenSize);
    // A zero extent cannot be divided by, so each point then lands mid-screen.
    if (half.x == 0.0f || half.y == 0.0f)
        return {screenSize.x * 0.5f, screenSize.y * 0.5f};
    Vec2 offset = worldPoint - Position();
    return {(offset.x / half.x + 1.0f) * 0.5f * screenSize.x, (offset.y / half.y + 1.0f) * 0.5f * screenSize.y};
}

Vec2 Camera::ScreenSize() const
{
    WorldSystem* world = WorldOf(*this);
    return world ? world->ScreenSize() : WorldSystem::defaultScreenSize;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPoint) const { return ScreenToWorldPoint(screenPoint, ScreenSize()); }
Vec2 Camera::WorldToScreenPoint(Vec2 worldPoint) const { return WorldToScreenPoint(worldPoint, ScreenSize()); }

void Camera::OnEnable()
{
    if (WorldSystem* world = WorldOf(*this))
        world->Register(*this);
}

void Camera::OnDisable()
{
    if (WorldSystem* world = WorldOf(*this))
        world->Unregister(*this);
}

} // namespace pandal
