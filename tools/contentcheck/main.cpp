// contentcheck [CONTENT_DIR]
// Loads every shared asset, prefab and scene of a content folder and reports
// every fault found, not just the first. Exit status 1 when there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ContentLoader.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSystem.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace pandal;
    if (argc > 2) {
        std::fprintf(stderr, "usage: contentcheck [CONTENT_DIR]\n");
        return 2;
    }
    const std::string dir = argc == 2 ? argv[1] : PANDAL_CONTENT_DIR;
    Log::SetEcho(false);

    Engine engine;
    std::vector<LoadError> errors;
    engine.LoadContent(dir, errors);
    // Sound files are decoded lazily in the game; here every one is read now.
    engine.GetSystem<AudioSystem>()->CheckClips(errors);

    std::vector<fs::path> scenes;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(dir) / "scenes", ec))
        if (entry.path().extension() == ".json")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    for (const fs::path& scene : scenes)
        ContentLoader::BuildScene(engine.Assets(), scene.string(), errors);

    // Every scene in the build list must exist.
    for (const std::string& name : engine.SceneList())
        if (!fs::exists(fs::path(dir) / "scenes" / (name + ".json"), ec))
            errors.push_back({(fs::path(dir) / "scenes.json").string(), "$", "no scene '" + name + "'"});

    for (const LoadError& e : errors)
        std::printf("%s\n", e.ToString().c_str());
    std::printf("contentcheck: %zu scene(s), %zu fault(s)\n", scenes.size(), errors.size());
    return errors.empty() ? 0 : 1;
}
