// What the bodies and triggers hold between steps, for saved games: the order
// colliders and bodies were switched on in (it is the order of trigger
// entries) and the overlaps already reported.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/save/SaveGame.h"

namespace pandal {

namespace {

// Keeps the list's order and leaves out dead references, which ReadList would refuse.
template <class T>
Json WriteList(const SaveRefs& refs, const std::vector<Ref<T>>& list)
{
    Json out = Json::array();
    for (const Ref<T>& item : list)
        if (item)
            out.push_back(refs.Write(item.Get()));
    return out;
}

// Strict: one entry that does not lead to an existing object fails the whole list, and more than
// 4096 entries are refused before any is read.
template <class T>
bool ReadList(const SaveRefs& refs, const Json& json, std::vector<Ref<T>>& out)
{
    if (!json.is_array() || json.size() > 4096)
        return false;
    out.clear();
    for (const Json& item : json) {
        Ref<T> ref;
        if (!refs.Read(item, ref) || !ref)
            return false;
        out.push_back(ref);
    }
    return true;
}

} // namespace

void PhysicsSystem::SaveState(SaveRefs& refs, Json& out) const
{
    Json pairs = Json::array();
    // A pair that has lost either side is left out, since loading accepts only pairs with both.
    for (const Pair& p : touching)
        if (p.a && p.b)
            pairs.push_back({refs.Write(p.a.Get()), refs.Write(p.b.Get())});
    out = {{"colliders", WriteList(refs, colliders)}, {"bodies", WriteList(refs, bodies)}, {"touching", pairs}};
}

// Expects the colliders and bodies to be switched on already, because saved entries that are not
// registered now are dropped. The three lists are replaced only after the last pair has been read,
// so a refused save changes none of them.
bool PhysicsSystem::LoadState(SaveRefs& refs, const Json& in, std::string& why)
{
    why = "the bodies and their overlaps are not as saved";
    if (!in.is_object())
        return false;
    std::vector<Ref<Collider2D>> c;
    std::vector<Ref<Rigidbody2D>> b;
    if (!ReadList(refs, in.value("colliders", Json()), c) || !ReadList(refs, in.value("bodies", Json()), b))
        return false;
    // The saved order for those switched on now; any other keeps its place after them.
    auto merge = [](auto& saved, const auto& now) {
        // Saved A, B, C against C, D, A now gives A, C, D: B is no longer on, and D, which the
        // save does not know, goes last.
        std::decay_t<decltype(saved)> out;
        for (const auto& item : saved)
            if (std::find(now.begin(), now.end(), item) != now.end())
                out.push_back(item);
        for (const auto& item : now)
            if (item && std::find(out.begin(), out.end(), item) == out.end())
                out.push_back(item);
        saved = std::move(out);
    };
    merge(c, colliders);
    merge(b, bodies);
    const Json pairs = in.value("touching", Json());
    if (!pairs.is_array() || pairs.size() > 4096)
        return false;
    std::vector<Pair> t;
    for (const Json& p : pairs) {
        Pair pair;
        if (!p.is_array() || p.size() != 2 || !refs.Read(p[0], pair.a) || !refs.Read(p[1], pair.b) || !pair.a ||
            !pair.b)
            return false;
        t.push_back(pair);
    }
    colliders = std::move(c);
    bodies = std::move(b);
    // These pairs count as known in the next step, so a body saved inside a trigger does not enter
    // it a second time.
    touching = std::move(t);
    why.clear();
    return true;
}

} // namespace pandal
