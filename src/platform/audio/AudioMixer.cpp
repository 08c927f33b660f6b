/*
 * Looks parameters up by name in one list and keeps their decibels at the same index in another,
 * reading gaps as 0 dB; DecibelsToGain turns such a value into a linear factor.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/JsonQuote.h"
#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(AudioMixer, Asset)
{
    type.Field("exposedParameters", &AudioMixer::exposedParameters).Field("values", &AudioMixer::values).Range(-80, 20);
}

float DecibelsToGain(float decibels)
{
    // Written as a negation so that NaN also gives silence.
    if (!(decibels > -80.0f))
        return 0.0f;
    // 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::OnLoaded()
{
    if (values.size() > exposedParameters.size())
        Log::Write("AudioMixer " + QuoteText(id) + ": values has more entries than exposedParameters");
    // Cuts off surplus values as well as filling in missing ones.
    values.resize(exposedParameters.size(), 0.0f);
}

int AudioMixer::IndexOf(const std::string& name) const
{
    // With a repeated name the first entry wins.
    for (size_t i = 0; i < exposedParameters.size(); ++i)
        if (exposedParameters[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(const std::string& name, float value)
{
    int index = IndexOf(name);
    if (index < 0) {
        Log::Write("AudioMixer " + QuoteText(id) + ": no exposed parameter " + QuoteText(name));
        return false;
    }
    // Mixers made in code may not have gone through OnLoaded.
    if (values.size() < exposedParameters.size())
        values.resize(exposedParameters.size(), 0.0f);
    values[static_cast<size_t>(index)] = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const
{
    int index = IndexOf(name);
    if (index < 0)
        return false;
    // Reads past a short list as 0 dB without growing it, as this method is const.
    value = static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0.0f;
    return true;
}

} // namespace pandal
