// pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]
// Runs a scene without a window and prints the log. A failed script step exits 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/DesktopMain.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/driver/ScriptRunner.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pandal;
    // Without --headless the game opens its window.
    bool windowed = true;
    for (int i = 1; i < argc; ++i)
        windowed &= std::string_view(argv[i]) != "--headless";
    if (windowed)
        return RunDesktop(argc, argv);
    std::string scene = "festival", script, content = PANDAL_CONTENT_DIR;
    unsigned long long seed = 0;
    long frames = 3000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--headless")
            continue;
        if (arg == "--scene" && (v = value()))
            scene = v;
        else if (arg == "--script" && (v = value()))
            script = v;
        else if (arg == "--seed" && (v = value()))
            seed = std::strtoull(v, nullptr, 10);
        else if (arg == "--content" && (v = value()))
            content = v;
        else if (arg == "--frames" && (v = value()))
            frames = std::strtol(v, nullptr, 10);
        else
            return Usage();
    }

    Random::Seed(seed);
    Engine engine;
    engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
    // No browser here: the address that would open goes to the log.
    engine.SetUrlOpener([](const std::string& url) { Log::Write("Opening " + url); });
    std::vector<LoadError> errors;
    if (!engine.LoadContent(content, errors) || !engine.LoadSceneNow(scene, errors)) {
        for (const LoadError& e : errors)
            Log::Write(e.ToString());
        return 1;
    }

    ScriptRunner runner(engine);
    if (script.empty()) {
        runner.StepFrames(static_cast<int>(frames));
        return 0;
    }
    std::ifstream in(script);
    if (!in) {
        Log::Write("cannot open script " + script);
        return 1;
    }
    return runner.Run(in, script) ? 0 : 1;
}
