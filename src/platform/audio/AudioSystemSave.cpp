// What the audio system holds between frames, for saved games: which sources
// play and since when, since a running sound is something the game asks about.
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/save/SaveGame.h"

namespace pandal {

void AudioSystem::SaveState(SaveRefs& refs, Json& out) const
{
    Json list = Json::array();
    for (const Ref<AudioSource>& ref : playing)
        if (const AudioSource* source = ref.Get(); source && source->IsPlaying())
            list.push_back({refs.Write(source), backend->StartedAt(source->voice)});
    out = {{"playing", list}};
}

bool AudioSystem::LoadState(SaveRefs& refs, const Json& in, std::string& why)
{
    why = "a playing sound names nothing that plays";
    const Json list = in.is_object() ? in.value("playing", Json()) : Json();
    if (!list.is_array() || list.size() > 1024)
        return false;
    std::vector<std::pair<Ref<AudioSource>, double>> wanted;
    for (const Json& item : list) {
        Ref<AudioSource> source;
        if (!item.is_array() || item.size() != 2 || !refs.Read(item[0], source) || !source || !item[1].is_number() ||
            !std::isfinite(item[1].get<double>()))
            return false;
        wanted.emplace_back(source, item[1].get<double>());
    }
    // What the fresh scene started on its own is stopped; the saved ones play from where they were.
    StopAll();
    for (auto& [source, startedAt] : wanted) {
        Play(*source);
        if (source->voice != 0)
            backend->SetStartedAt(source->voice, startedAt);
    }
    why.clear();
    return true;
}

} // namespace pandal
