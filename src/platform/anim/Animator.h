#pragma once
// An animation controller: named states, each playing a sprite clip on the
// object's drawing component (SpriteRenderer or Image, see RendererBinding).
// `states` and `clips` are parallel lists: state i plays clip i.
//
// Play(name) enters a state from its first frame; asking for the state that is
// already current does nothing, so a caller may ask every step. An unknown name
// logs one line naming the object and the state and leaves the current state.
//
//   assets:  {"id": "walk-n", "type": "SpriteClip", "frames": ["@walk-n-0", "@walk-n-1"], "frameRate": 8}
//   scene:   {"type": "Animator", "states": ["NS", "N"], "clips": ["@idle-n", "@walk-n"]}
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/anim/RendererBinding.h"
#include "platform/anim/SpriteClip.h"

namespace pandal {

class Animator : public Component {
    PANDAL_TYPE(Animator)

    std::vector<std::string> states;
    std::vector<Ref<SpriteClip>> clips;
    std::string defaultState; // entered before the first frame; empty: the first state
    float speed = 1.0f;

    void Play(const std::string& stateName);
    const std::string& CurrentState() const { return current; }
    bool HasState(const std::string& stateName) const;
    // Seconds into the current state's clip, at `speed` (a looping clip wraps).
    double StateTime() const { return stateTime; }
    // A non-looping clip that has shown its last frame for its full time.
    bool IsStateFinished() const;

    void OnStart() override;
    void OnFrame() override;
    void SaveExtra(Json& out) const override;
    bool LoadExtra(const Json& in, std::string& why) override;

private:
    void Enter(int index);
    void ShowFrame();

    std::string current;
    int currentIndex = -1;
    double stateTime = 0.0;
    int shownFrame = -1;
    bool listFaultLogged = false;
    bool targetFaultLogged = false;
    RendererBinding binding;
};

} // namespace pandal
