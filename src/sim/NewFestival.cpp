/*
 * Hands five record types to the asset database's StartFromKept as the component is created, and
 * does nothing when there is no engine to ask.
 */
#include "sim/NewFestival.h"

#include "core/Records.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"

namespace pandal {

PANDAL_REGISTER(NewFestival, Component) { (void)type; }

void NewFestival::OnCreate()
{
    Engine* engine = GetEngine();
    if (!engine)
        return;
    AssetDatabase& assets = engine->Assets();
    for (const TypeInfo* kind : {&Task::StaticType(), &Staff::StaticType(), &GoofUp::StaticType(),
                                 &Converstation::StaticType(), &Food::StaticType()})
        assets.StartFromKept(*kind);
}

} // namespace pandal
