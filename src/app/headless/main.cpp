// pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]
// pandal --headless --autoplay [--strategy careful|random|idle] [--seed N] [--report FILE] [--quiet] [--trace]
//        [--width W --height H]   (the screen laid out, e.g. a phone's 1688 780 as the web build has it)
// Runs a scene without a window and prints the log. A failed script step exits 1.
// The bot starts at the title scene and ends with one JSON line; it exits 0
// when it reached the result screen, 3 when it did not.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/DesktopMain.h"
#include "bot/Autoplay.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/driver/ScriptRunner.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]\n"
                 "       pandal --headless --autoplay [--strategy careful|random|idle] [--seed N] [--report FILE]"
                 " [--quiet] [--trace] [--width W --height H]\n");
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
    float width = 0.0f, height = 0.0f;
    bool autoplay = false, quiet = false, trace = false, sceneGiven = false;
    AutoplayStrategy strategy = AutoplayStrategy::Careful;
    std::string reportFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--headless")
            continue;
        if (arg == "--scene" && (v = value()))
            scene = v, sceneGiven = true;
        else if (arg == "--autoplay")
            autoplay = true;
        else if (arg == "--trace")
            trace = true;
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--strategy" && (v = value())) {
            if (!ParseAutoplayStrategy(v, strategy))
                return Usage();
        } else if (arg == "--report" && (v = value()))
            reportFile = v;
        else if (arg == "--script" && (v = value()))
            script = v;
        else if (arg == "--seed" && (v = value()))
            seed = std::strtoull(v, nullptr, 10);
        else if (arg == "--content" && (v = value()))
            content = v;
        else if (arg == "--frames" && (v = value()))
            frames = std::strtol(v, nullptr, 10);
        else if (arg == "--width" && (v = value()))
            width = std::strtof(v, nullptr);
        else if (arg == "--height" && (v = value()))
            height = std::strtof(v, nullptr);
        else
            return Usage();
    }

    if (autoplay && !sceneGiven)
        scene = "title";
    if (quiet)
        Log::SetEcho(false);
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

    if (width > 0.0f || height > 0.0f) {
        std::string error;
        if (!ScriptRunner(engine).RunLine("screen " + std::to_string(width) + " " + std::to_string(height), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return Usage();
        }
    }

    if (autoplay) {
        // A bot's festival is long; the cap only ends a run that is stuck.
        Autoplay bot(engine, strategy, seed);
        bot.SetTrace(trace);
        AutoplayReport report = bot.Run(frames == 3000 ? 400000 : frames);
        std::printf("%s\n", report.ToJson().c_str());
        if (!reportFile.empty()) {
            std::ofstream out(reportFile);
            out << report.ToJson() << "\n";
        }
        return report.reachedResult ? 0 : 3;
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
