#pragma once
// A mixer: named exposed parameters, in decibels, that its groups read as
// their volume. `exposedParameters` and `values` are parallel lists (a missing
// value starts at 0 dB). Setting a parameter takes effect on every source
// routed through the mixer at the end of the frame.
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class AudioMixer final : public Asset {
    PANDAL_TYPE(AudioMixer)

    std::vector<std::string> exposedParameters;
    std::vector<float> values;

    // False (and one log line naming the mixer and the parameter) when the
    // mixer exposes no such parameter; nothing changes then.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;

    void OnLoaded() override;

private:
    int IndexOf(const std::string& name) const;
};

// 10^(dB/20); -80 dB and below is silence.
float DecibelsToGain(float decibels);

} // namespace pandal
