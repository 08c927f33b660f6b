#pragma once
// Shared assets: records, shared variables, game events, the selection
// context, sprites, prefabs. The asset database owns them for the whole run.
#include <string>

#include "platform/Handle.h"

namespace pandal {

class Asset : public Tracked {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override;

    std::string id;
    // Where it was authored, for faults found after loading (the content checker's).
    std::string sourceFile;
    std::string sourcePath; // JSON path in sourceFile

    // Called once after the asset's fields are loaded and its references resolved.
    virtual void OnLoaded() {}
};

} // namespace pandal
