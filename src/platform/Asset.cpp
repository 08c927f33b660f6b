/*
 * Describes and registers the base type of all assets on first request, so a type that refers to
 * it finds it ready.
 */
#include "platform/Asset.h"

#include "platform/TypeInfo.h"

namespace pandal {

const TypeInfo& Asset::StaticType()
{
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo type("Asset", nullptr, TypeInfo::Category::Asset);
        TypeRegistry::Register(type);
        return type;
    }();
    return info;
}
const TypeInfo& Asset::GetType() const { return StaticType(); }

} // namespace pandal
