#pragma once
// The avatar's facing: the idle or walking state for one of eight compass
// slices, 45 degrees each, counted counter-clockwise from north. The last
// walking slice is kept so that the idle pose faces where the avatar went.
//
//   slice  0 N   1 NW   2 W   3 SW   4 S   5 SE   6 E   7 NE
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/anim/Animator.h"

namespace pandal {

class PlayerAnimation final : public Component {
    PANDAL_TYPE(PlayerAnimation)

    Ref<Animator> anim;
    // State names of the avatar's animator, by slice; they must match it letter for letter.
    std::vector<std::string> staticDirections{"NS", "PlayerStatic NW", "WS", "PlayerStatic SW",
                                              "SS", "PlayerStatic SE", "ES", "PlayerStatic NE"};
    std::vector<std::string> walkDirectios{"N", "PlayerWalk NW", "W", "PlayerWalk SW",
                                           "S", "PlayerWalk SE", "E", "PlayerWalk NE"};
    std::int32_t lastDirection = 0;

    void OnStart() override;

    // Asks the animator for the state every call, also when it already plays.
    void SetDirection(Vec2 direction);

    // The slice of a direction of non-zero length: 0..7. A direction on a border
    // goes to the slice counter-clockwise of it.
    static std::int32_t DirectionToIndex(Vec2 direction);

private:
    void Play(const std::vector<std::string>& names, const char* field);

    bool listFaultLogged = false;
};

} // namespace pandal
