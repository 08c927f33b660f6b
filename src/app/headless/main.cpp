// pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]
// pandal --headless --autoplay [--strategy careful|random|idle] [--seed N] [--report FILE] [--quiet] [--trace]
//        [--width W --height H]   (the screen laid out, e.g. a phone's 1688 780 as the web build has it)
//        [--save-dir DIR [--save-at-frame K [--save-when CHECK]] [--resume]] [--spread-builds]
// Runs a scene without a window and prints the log. A failed script step exits 1.
// The bot starts at the title scene and ends with one JSON line; it exits 0
// when it reached the result screen, 3 when it did not. With --save-at-frame it
// saves the game (and itself) in DIR at frame K and exits 4; --resume plays on
// from that save, to the same end as a run never stopped. --save-when waits from
// frame K for the first frame a driver check holds ("expect-active Tasks/Stage yes").
// --spread-builds builds a scene ahead over frames as the web does, but an
// object a frame, so that a run stays the same from one time to the next.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopMain.h"
#include "bot/Autoplay.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/save/SaveStore.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: pandal --headless --scene NAME [--script FILE] [--seed N] [--content DIR] [--frames N]\n"
                 "       pandal --headless --autoplay [--strategy careful|random|idle] [--seed N] [--report FILE]"
                 " [--quiet] [--trace] [--width W --height H]\n"
                 "         [--save-dir DIR [--save-at-frame K [--save-when CHECK]] [--resume]] [--spread-builds]\n");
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
    std::string reportFile, saveDir;
    long long saveAtFrame = -1;
    std::string saveWhen; // a driver check: the save waits for the first frame it holds
    bool resume = false, spreadBuilds = false;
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
        else if (arg == "--save-dir" && (v = value()))
            saveDir = v;
        else if (arg == "--save-at-frame" && (v = value()))
            saveAtFrame = std::strtoll(v, nullptr, 10);
        else if (arg == "--save-when" && (v = value()))
            saveWhen = v;
        else if (arg == "--resume")
            resume = true;
        else if (arg == "--spread-builds")
            spreadBuilds = true;
        else if (arg == "--frames" && (v = value()))
            frames = std::strtol(v, nullptr, 10);
        else if (arg == "--width" && (v = value()))
            width = std::strtof(v, nullptr);
        else if (arg == "--height" && (v = value()))
            height = std::strtof(v, nullptr);
        else
            return Usage();
    }

    if ((saveAtFrame >= 0 || resume) && saveDir.empty())
        return Usage();
    if (autoplay && !sceneGiven)
        scene = "title";
    if (quiet)
        Log::SetEcho(false);
    Random::Seed(seed);
    Engine engine;
    if (spreadBuilds)
        engine.SpreadScenePreparing(0.0);
    if (!saveDir.empty())
        engine.SetSaveStore(MakeFolderSaveStore(saveDir));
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
        if (resume) {
            Json botState;
            std::string why;
            if (!engine.RestoreSave(why, &botState) || !bot.LoadState(botState, why)) {
                Log::Write("Cannot resume: " + why);
                return 1;
            }
            Log::Write("Resumed at frame " + std::to_string(Time::FrameCount()));
        }
        ScriptRunner checker(engine);
        std::function<bool()> when;
        if (!saveWhen.empty())
            when = [&checker, &saveWhen] {
                std::string error;
                return checker.RunLine(saveWhen, error);
            };
        bot.SetStopAtFrame(saveAtFrame, when);
        AutoplayReport report = bot.Run(frames == 3000 ? 400000 : frames);
        if (bot.Stopped()) {
            std::string why;
            if (!engine.WriteSave(why, bot.SaveState())) {
                Log::Write("Cannot save: " + why);
                return 1;
            }
            return 4;
        }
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
