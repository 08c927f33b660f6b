#pragma once
// Cycles in authored wiring that the data shows: a button whose clicks press
// buttons or raise events that come back to it, an event whose listeners raise
// it again, a toggle or slider whose value-changed responses set it again, a
// timeline whose end or keys play it again. The game stops them at run time with one log line; the checker
// refuses them before that, naming the file and JSON path of the response that
// closes each cycle.
#include <vector>

#include "platform/LoadError.h"

namespace pandal {

class SceneObject;

// A cycle already in `errors` (a prefab's, seen again in a scene) is not added twice.
void CheckWiringCycles(const SceneObject& root, std::vector<LoadError>& errors);

} // namespace pandal
