#include "app/desktop/DesktopMain.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/PngWriter.h"
#include "app/desktop/SdlInput.h"
#include "openal/OpenAlBackend.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioSystem.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/input/InputSystem.h"
#include "platform/save/SaveStore.h"
#include "render/GlApi.h"
#include "render/Renderer.h"

namespace pandal {
namespace {

struct Options {
    std::string scene = "title";
    std::string content = PANDAL_CONTENT_DIR;
    std::string screenshot;
    std::string script;
    std::string saveDir; // none given: SDL's per-user folder, unless a script or capture runs
    unsigned long long seed = 0;
    // Counts only when a screenshot is asked for; a plain window runs until it is closed.
    long frames = 1;
    int width = 1280;
    int height = 720;
    bool desktopGl = false; // skip the ES 2 attempt (to try the GL 2.1 path)
};

int Usage()
{
    std::fprintf(stderr, "usage: pandal [--scene NAME] [--content DIR] [--seed N] [--width W --height H] "
                         "[--screenshot FILE --frames N] [--script FILE] [--save-dir DIR] [--gl21]\n"
                         "       pandal --headless ... (see --headless --help)\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--gl21") {
            o.desktopGl = true;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v)
            return false;
        ++i;
        if (arg == "--scene")
            o.scene = v;
        else if (arg == "--content")
            o.content = v;
        else if (arg == "--screenshot")
            o.screenshot = v;
        else if (arg == "--script")
            o.script = v;
        else if (arg == "--seed")
            o.seed = std::strtoull(v, nullptr, 10);
        else if (arg == "--save-dir")
            o.saveDir = v;
        else if (arg == "--frames")
            o.frames = std::strtol(v, nullptr, 10);
        else if (arg == "--width")
            o.width = std::atoi(v);
        else if (arg == "--height")
            o.height = std::atoi(v);
        else
            return false;
    }
    return o.frames >= 1 && o.width > 0 && o.height > 0;
}

// An ES 2 context where the driver offers one, else desktop GL 2.1: the
// renderer uses only what both have.
SDL_GLContext MakeContext(SDL_Window*& window, const Options& o)
{
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why the frame loop asks for both sizes.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1}};
    for (const Attempt& a : attempts) {
        if (o.desktopGl && a.profile == SDL_GL_CONTEXT_PROFILE_ES)
            continue;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both. Each attempt therefore gets a new window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window = SDL_CreateWindow("Pandal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window)
            return nullptr;
        if (SDL_GLContext context = SDL_GL_CreateContext(window))
            return context;
        // A window made for the failed attempt is of no use to the next. Clearing the pointer also
        // means that the caller gets no dangling window when all attempts fail.
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return nullptr;
}

} // namespace

int RunDesktop(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
        return Usage();
    Log::SetEcho(true);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "pandal: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = MakeContext(window, options);
    if (!context) {
        std::fprintf(stderr, "pandal: no GL ES 2 or GL 2.1 context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Screenshots want every frame drawn at once; a window follows the display.
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);

    render::GlApi gl;
    const char* missing = nullptr;
    if (!gl.Load([](const char* name) { return SDL_GL_GetProcAddress(name); }, &missing)) {
        std::fprintf(stderr, "pandal: the GL context lacks %s\n", missing);
        return 1;
    }
    int status = 0;
    {
        render::Renderer renderer(gl);
        Random::Seed(options.seed);
        Engine engine;
        engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
        // Another content folder (a test's) still finds the shipped fonts.
        if (options.content != PANDAL_CONTENT_DIR)
            engine.AddContentDir(PANDAL_CONTENT_DIR);
        // The engine lets through http and https only; SDL hands it to the desktop's opener, no shell.
        engine.SetUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
        // Scripts and captures keep no save unless told where: they must not meet a player's.
        std::string saves = options.saveDir;
        if (saves.empty() && options.script.empty() && options.screenshot.empty())
            if (char* folder = SDL_GetPrefPath("Pandal", "pandal")) {
                saves = folder;
                SDL_free(folder);
            }
        if (!saves.empty())
            engine.SetSaveStore(MakeFolderSaveStore(saves));
        // Without a sound device the game plays on in silence.
        if (AudioSystem* audio = engine.GetSystem<AudioSystem>())
            audio->SetBackend(std::make_unique<OpenAlBackend>());
        std::vector<LoadError> errors;
        if (!renderer.Init()) {
            std::fprintf(stderr, "pandal: %s\n", renderer.Error().c_str());
            status = 1;
        } else if (!engine.LoadContent(options.content, errors) || !engine.LoadSceneNow(options.scene, errors)) {
            for (const LoadError& e : errors)
                Log::Write(e.ToString());
            status = 1;
        }

        bool scriptQuit = false;
        // A script reaches a later state before the window's own frames (and the capture) begin;
        // its "screenshot FILE" steps write what the screen shows at that point.
        if (status == 0 && !options.script.empty()) {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            render::Renderer::SetScreenSize(engine, dw, dh);
            ScriptRunner::Register("screenshot", [&](ScriptRunner&, const std::vector<std::string>& args,
                                                     std::string& error) {
                if (args.size() != 1) {
                    error = "screenshot wants a file";
                    return false;
                }
                renderer.Render(engine, dw, dh);
                std::vector<std::uint8_t> pixels;
                renderer.ReadPixels(dw, dh, pixels);
                if (!WritePng(args[0], dw, dh, pixels)) {
                    error = "cannot write " + args[0];
                    return false;
                }
                return true;
            });
            std::ifstream in(options.script);
            ScriptRunner runner(engine);
            if (!in || !runner.Run(in, options.script)) {
                if (!in)
                    Log::Write("cannot open script " + options.script);
                status = 1;
            }
            // A script that ends in "quit" closes the window; otherwise play goes on by hand.
            scriptQuit = runner.QuitRequested();
        }

        const bool capture = !options.screenshot.empty();
        Uint64 last = SDL_GetPerformanceCounter();
        for (long frame = 0; status == 0 && !scriptQuit; ++frame) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            SDL_Event event;
            bool quit = false;
            bool background = false;
            while (SDL_PollEvent(&event)) {
                quit |= FeedSdlEvent(event, engine.GetSystem<InputSystem>(), ww, wh, dw, dh).quit;
                background |= event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            }
            // A closed or minimised window pauses and saves the festival, as a hidden page does.
            if (background || quit)
                engine.GoToBackground();
            if (quit || engine.QuitRequested())
                break;

            Uint64 now = SDL_GetPerformanceCounter();
            float seconds = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
            last = now;
            // Captures step a fixed 1/60 s so they are the same on every machine;
            // a stalled window (dragged, debugger) does not leap ahead.
            render::Renderer::SetScreenSize(engine, dw, dh);
            engine.Step(capture ? 1.0f / 60.0f : (seconds > 0.1f ? 0.1f : seconds));
            renderer.Render(engine, dw, dh, true);

            if (capture && frame + 1 >= options.frames) {
                std::vector<std::uint8_t> pixels;
                renderer.ReadPixels(dw, dh, pixels);
                if (!WritePng(options.screenshot, dw, dh, pixels)) {
                    std::fprintf(stderr, "pandal: cannot write %s\n", options.screenshot.c_str());
                    status = 1;
                }
                break;
            }
            SDL_GL_SwapWindow(window);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

} // namespace pandal
