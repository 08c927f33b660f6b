#pragma once
// Owns the shared assets for the whole run; everyone else holds Ref<T>.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Asset.h"
#include "platform/TypeInfo.h"

namespace pandal {

class AssetDatabase {
public:
    Asset* Find(std::string_view id) const;
    template <class T>
    T* Find(std::string_view id) const
    {
        Asset* asset = Find(id);
        return asset && asset->IsA(T::StaticType()) ? static_cast<T*>(asset) : nullptr;
    }
    // Fails (returns null) when the id is taken.
    Asset* Add(std::unique_ptr<Asset> asset);
    const std::vector<std::unique_ptr<Asset>>& All() const { return assets; }
    void Clear();

    // The assets of one kind as they were first met here: the first call keeps
    // a copy of each one's fields, every later call puts those fields back.
    // Fields that cannot be copied are left as they are.
    void StartFromKept(const TypeInfo& kind);

private:
    std::vector<std::unique_ptr<Asset>> assets;
    std::map<const Asset*, std::unique_ptr<Tracked>> kept;
    std::map<std::string, Asset*, std::less<>> byId;
};

} // namespace pandal
