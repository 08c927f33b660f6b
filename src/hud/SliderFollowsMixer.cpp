/*
 * Copies a mixer parameter's present value to a slider once, at start. With a reference missing or
 * the parameter unreadable, it logs the field at fault and leaves the slider as authored.
 */
#include "hud/SliderFollowsMixer.h"

namespace pandal {

PANDAL_REGISTER(SliderFollowsMixer, Component)
{
    type.Field("slider", &SliderFollowsMixer::slider)
        .Field("mixer", &SliderFollowsMixer::mixer)
        .Field("parameter", &SliderFollowsMixer::parameter);
}

void SliderFollowsMixer::OnStart()
{
    Slider* shown = slider.Get();
    AudioMixer* source = mixer.Get();
    if (!shown || !source)
        return LogFieldFault(shown ? "mixer" : "slider");
    float value = 0.0f;
    if (!source->GetFloat(parameter, value))
        return LogFieldFault("parameter", "is not exposed by the mixer");
    shown->SetValue(value);
}

} // namespace pandal
