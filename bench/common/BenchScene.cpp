/*
 * Gives benchmarks one shared way to reach a shipped scene, turning a failed load into a skipped
 * run.
 */
#include "common/BenchScene.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"

namespace pandal::bench {

bool LoadShippedScene(benchmark::State& state, Engine& engine, const std::string& scene)
{
    Log::SetEcho(false);
    std::vector<LoadError> errors;
    // The order matters: the scene is not tried when the content fails.
    if (!engine.LoadContent(PANDAL_CONTENT_DIR, errors) || !engine.LoadSceneNow(scene, errors)) {
        state.SkipWithError(("the " + scene + " scene does not load").c_str());
        return false;
    }
    return true;
}

} // namespace pandal::bench
