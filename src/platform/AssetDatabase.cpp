/*
 * Keeps the assets in one owning list with an index by id beside it, and remembers the field
 * values of a kind so that they can be put back later. The index and the keys of the remembered
 * copies are plain pointers into that list, so Clear empties all three together.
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
    kept.clear();
    byId.clear();
    assets.clear();
}

namespace {
class SameTargets final : public CloneMap {
public:
    Tracked* Map(Tracked* target) const override { return target; }
};

void CopyFields(Tracked& to, const Tracked& from)
{
    // References map to themselves here, so a copied field goes on pointing at the same target and
    // not at a duplicate.
    const SameTargets same;
    for (const FieldInfo* field : from.GetType().AllFields())
        if (field->type->CanClone())
            field->type->clone(field->Get(&to), field->Get(const_cast<Tracked*>(&from)), same);
}
} // namespace

void AssetDatabase::StartFromKept(const TypeInfo& kind)
{
    for (const std::unique_ptr<Asset>& asset : assets) {
        if (!asset->IsA(kind))
            continue;
        auto it = kept.find(asset.get());
        if (it != kept.end()) {
            CopyFields(*asset, *it->second);
            continue;
        }
        std::unique_ptr<Tracked> copy = asset->GetType().Create();
        if (!copy)
            continue;
        CopyFields(*copy, *asset);
        kept.emplace(asset.get(), std::move(copy));
    }
}

} // namespace pandal
