#pragma once
// Plays a keyframed AnimationClip on its own object: position (a UI element's
// anchored position, see RendererBinding) and local scale, and colour and alpha
// on its drawing component.
// Stop() freezes the object where the clip left it; nothing is restored.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/RendererBinding.h"

namespace pandal {

class ClipAnimation : public Component {
    PANDAL_TYPE(ClipAnimation)

    Ref<AnimationClip> clip; // the default clip
    bool playOnAwake = false;

    // Plays the default clip from its start, also when it is already playing.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    float PlayTime() const { return time; }

    void OnStart() override;
    void OnFrame() override;

private:
    void Apply();

    bool playing = false;
    float time = 0.0f;
    bool colorFaultLogged = false;
    RendererBinding binding;
};

} // namespace pandal
