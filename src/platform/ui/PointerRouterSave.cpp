// What the pointer router holds between frames, for saved games: for each
// finger, what it is over, pressing and dragging.
#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/save/SaveGame.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

void PointerRouter::SaveState(SaveRefs& refs, Json& out) const
{
    Json list = Json::array();
    for (const Track& t : tracks)
        list.push_back({t.id, t.seen, refs.Write(t.over.Get()), refs.Write(t.hover.Get()), refs.Write(t.press.Get()),
                        refs.Write(t.click.Get()), refs.Write(t.drag.Get()), t.dragging, t.eligibleForClick,
                        SaveRefs::Write(t.pressPosition)});
    out = {{"tracks", list}};
}

bool PointerRouter::LoadState(SaveRefs& refs, const Json& in, std::string& why)
{
    why = "a finger's press or drag names nothing in the game";
    const Json list = in.is_object() ? in.value("tracks", Json()) : Json();
    if (!list.is_array() || list.size() > 32)
        return false;
    std::vector<Track> loaded;
    for (const Json& t : list) {
        Track track;
        if (!t.is_array() || t.size() != 10 || !SaveRefs::Read(t[0], track.id) || !SaveRefs::Read(t[1], track.seen) ||
            !refs.Read(t[2], track.over) || !refs.Read(t[3], track.hover) || !refs.Read(t[4], track.press) ||
            !refs.Read(t[5], track.click) || !refs.Read(t[6], track.drag) || !SaveRefs::Read(t[7], track.dragging) ||
            !SaveRefs::Read(t[8], track.eligibleForClick) || !SaveRefs::Read(t[9], track.pressPosition))
            return false;
        loaded.push_back(track);
    }
    tracks = std::move(loaded);
    // A game resumed before its first frame is already asked where a finger would land.
    ui = engine.GetSystem<UiSystem>();
    why.clear();
    return true;
}

} // namespace pandal
