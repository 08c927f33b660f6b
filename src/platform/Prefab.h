#pragma once
// A template object from content/prefabs/NAME.json, instantiated under a parent
// at run time. Its id is the file's name without the extension.
#include <memory>
#include <string>

#include "platform/Asset.h"
#include "platform/FieldType.h"

namespace pandal {

class PrefabTemplate;

class Prefab final : public Asset {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override;

    Prefab();
    ~Prefab() override;

    std::string file;
    // Read at load, or on first use when loading put the prefabs off.
    mutable std::unique_ptr<Json> source;
    // The prefab built once, copied for each instance; made on first use when
    // loading did not keep one.
    mutable std::unique_ptr<PrefabTemplate> instanceTemplate;
};

} // namespace pandal
