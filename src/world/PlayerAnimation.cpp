#include "world/PlayerAnimation.h"

#include <cmath>
#include <string>

namespace pandal {

PANDAL_REGISTER(PlayerAnimation, Component)
{
    type.Field("anim", &PlayerAnimation::anim)
        .Field("staticDirections", &PlayerAnimation::staticDirections)
        .Field("walkDirectios", &PlayerAnimation::walkDirectios)
        .Field("lastDirection", &PlayerAnimation::lastDirection).Range(0, 1000);
}

void PlayerAnimation::OnStart()
{
    anim = GetComponent<Animator>();
    if (!anim)
        LogFieldFault("anim", "has no Animator on its object");
}

void PlayerAnimation::SetDirection(Vec2 direction)
{
    const double length = std::hypot(static_cast<double>(direction.x), static_cast<double>(direction.y));
    if (length < 0.01) {
        Play(staticDirections, "staticDirections");
        return;
    }
    lastDirection = DirectionToIndex(direction);
    Play(walkDirectios, "walkDirectios");
}

std::int32_t PlayerAnimation::DirectionToIndex(Vec2 direction)
{
    const double x = direction.x, y = direction.y;
    const double length = std::hypot(x, y);
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    // Signed angle from straight up, counter-clockwise positive; straight down is +180.
    double angle = std::atan2(-x / length, y / length) * 180.0 / 3.14159265358979323846;
    if (angle <= -180.0)
        angle = 180.0;
    // A direction meant to lie on a border (cos and sin of 22.5 degrees) misses it by
    // rounding; settling the angle to a millionth of a degree puts it on the border,
    // where the counter-clockwise rule decides.
    angle = std::round(angle * 1e6) / 1e6;
    angle += 22.5;
    if (angle < 0.0)
        angle += 360.0;
    const auto slice = static_cast<std::int32_t>(std::floor(angle / 45.0));
    // Just right of straight up wraps to 360 degrees: that is north.
    return slice >= 8 ? 0 : slice;
}

void PlayerAnimation::Play(const std::vector<std::string>& names, const char* field)
{
    Animator* animator = anim.Get();
    if (!animator)
        return;
    if (lastDirection < 0 || static_cast<std::size_t>(lastDirection) >= names.size()) {
        // Asked every fixed step: one line is enough.
        if (!listFaultLogged)
            LogFieldFault(field, ("has no entry " + std::to_string(lastDirection)).c_str());
        listFaultLogged = true;
        return;
    }
    animator->Play(names[static_cast<std::size_t>(lastDirection)]);
}

} // namespace pandal
