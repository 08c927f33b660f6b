/*
 * Keeps each asset twice: the vector owns it, the map finds it by id. Add and Clear change both,
 * so they stay in step.
 */
#include "platform/AssetDatabase.h"

namespace pandal {

Asset* AssetDatabase::Find(std::string_view id) const
{
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

Asset* AssetDatabase::Add(std::unique_ptr<Asset> asset)
{
    if (!asset || byId.count(asset->id))
        return nullptr;
    Asset* added = asset.get();
    byId.emplace(added->id, added);
    assets.push_back(std::move(asset));
    return added;
}

void AssetDatabase::Clear()
{
    // The map's pointers go before the assets they point to.
    byId.clear();
    assets.clear();
}

} // namespace pandal
