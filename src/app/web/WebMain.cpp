// The web front end: WebGL 1 on the page's canvas, touch and mouse from the
// browser into the input system, the loop handed to requestAnimationFrame.
// Arguments come from the page (Module.arguments): --scene NAME, --seed N,
// --content DIR, --speed N (time runs N times as fast, 1 to 8: the browser
// tests wait less for the festival's clock), --autoplay careful|random|idle
// (the bot plays the festival from the first scene). Content is packaged with the build under /content (and
// compiled stories under /build-content; the browser test's scenes under
// /test-content). The pictures and sounds the title does not use come later
// (Module.moreContent, the page fetches them while the title shows) into
// /content-more; /content holds stand-ins for the pictures until then, and
// scene changes wait for them.
#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/web/WebAutoplay.h"
#include "app/web/WebFault.h"
#include "app/web/WebPictureDecoder.h"
#include "app/web/WebSaves.h"
#include "openal/OpenAlBackend.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSystem.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/input/InputSystem.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/world/Camera.h"
#include "platform/world/WorldSystem.h"
#include "render/GlApi.h"
#include "render/Renderer.h"

// The canvas's size in pixels, read from it directly (a look-up by selector
// each frame costs more), and whether its picture may have gone since the last
// read (see WatchCanvas): one crossing a frame for both.
EM_JS(int, ReadCanvas, (int* size), {
    HEAP32[size >> 2] = Module.canvas.width;
    HEAP32[(size >> 2) + 1] = Module.canvas.height;
    const lost = Module.pandalPictureLost ? 1 : 0;
    Module.pandalPictureLost = false;
    return lost;
});

// The renderer leaves the canvas's picture standing while nothing changes; a
// canvas set to a size (even its own) starts blank, and a page hidden and shown
// again may have given up its picture, so those draw again.
EM_JS(void, WatchCanvas, (), {
    const lost = () => { Module.pandalPictureLost = true; };
    window.addEventListener("resize", lost);
    window.addEventListener("orientationchange", lost);
    window.addEventListener("pageshow", lost);
    document.addEventListener("visibilitychange", lost);
});

namespace {

using namespace pandal;

constexpr const char* kCanvas = "#canvas";

struct WebApp {
    render::GlApi gl;
    std::unique_ptr<render::Renderer> renderer;
    Engine engine;
    double lastTime = 0.0;
    bool firstFrameDrawn = false;
    bool soundOpened = false;
    bool contextLost = false;
    bool waitingShown = false; // the page shows that a scene waits for content
    float speed = 1.0f;
    std::unique_ptr<ScriptRunner> checker; // the browser tests' read-only checks
    std::string answer;                    // the last hook's reply, read by the page
    std::unique_ptr<WebAutoplay> bot;      // ?autoplay: steps the engine itself while it plays
};

// The slice of each animation frame the bot plays for; the rest is the page's, to draw.
constexpr double kAutoplayMsPerFrame = 12.0;

WebApp* app = nullptr;

// Framebuffer pixels from the bottom-left back to CSS pixels from the top-left.
Vec2 ToCss(Vec2 screen)
{
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double sx = width > 0 ? cssWidth / width : 1.0, sy = height > 0 ? cssHeight / height : 1.0;
    return {static_cast<float>(screen.x * sx), static_cast<float>((height - screen.y) * sy)};
}

// Browser events give CSS pixels from the canvas's top-left; the engine wants
// framebuffer pixels from the bottom-left.
Vec2 ToScreen(double cssX, double cssY)
{
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double sx = cssWidth > 0 ? width / cssWidth : 1.0, sy = cssHeight > 0 ? height / cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(height - cssY * sy)};
}

InputSystem* Input() { return app ? app->engine.GetSystem<InputSystem>() : nullptr; }

// An event handler as the browser calls it, under the fault guard; the handler's name comes as the user data.
template <class Event, EM_BOOL (*Handle)(int, const Event*)>
EM_BOOL Guarded(int type, const Event* event, void* what)
{
    return RunGuarded(static_cast<const char*>(what), EM_FALSE, [&] { return Handle(type, event); });
}
void* Named(const char* what) { return const_cast<char*>(what); } // read only, by Guarded

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event)
{
    InputSystem* input = Input();
    if (!input)
        return EM_FALSE;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged)
            continue;
        int finger = static_cast<int>(t.identifier & 0x7fffffff);
        Vec2 at = ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input->Queue(InputEvent::Down(finger, at));
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input->Queue(InputEvent::Move(finger, at));
        else
            input->Queue(InputEvent::Up(finger, at));
    }
    // Handled: no page scrolling or zooming, no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event)
{
    InputSystem* input = Input();
    if (!input || (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0))
        return EM_FALSE;
    Vec2 at = ToScreen(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        input->Queue(InputEvent::Down(kMousePointerId, at));
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        input->Queue(InputEvent::Up(kMousePointerId, at));
    else
        input->Queue(InputEvent::Move(kMousePointerId, at));
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event)
{
    InputSystem* input = Input();
    if (!input)
        return EM_FALSE;
    // One notch is one unit, as on the desktop: browsers report about 100 pixels or 3 lines.
    double notch = event->deltaMode == DOM_DELTA_LINE ? 3.0 : event->deltaMode == DOM_DELTA_PAGE ? 1.0 : 100.0;
    input->Queue(InputEvent::Wheel(static_cast<float>(-event->deltaY / notch)));
    return EM_TRUE;
}

// The renderer on the current context; null (the reason in the log) when it cannot draw.
std::unique_ptr<render::Renderer> MakeRenderer()
{
    auto renderer = std::make_unique<render::Renderer>(app->gl);
    if (!renderer->Init()) {
        Log::Write("renderer: " + renderer->Error());
        return nullptr;
    }
    renderer->Warmer().SetDecoder(std::make_unique<WebPictureDecoder>());
    // The canvas shows its last picture until drawn to: a frame like the last draws nothing.
    renderer->SetPictureKept(true);
    return renderer;
}

// A phone may take the GL context away (the page in the background, memory
// short). The game runs on; drawing waits, and a restored context gets fresh
// buffers, shader and textures.
EM_BOOL OnContextLost(int, const void*)
{
    app->contextLost = true;
    return EM_TRUE; // handled: the browser may restore the context
}

EM_BOOL OnContextRestored(int, const void*)
{
    if (auto renderer = MakeRenderer()) {
        app->renderer = std::move(renderer);
        app->contextLost = false;
    }
    return EM_TRUE;
}

// After the first frame, the prefabs the title does not use, a file read or a
// few milliseconds of building a turn of the browser's loop, so the title goes
// on drawing meanwhile.
void PrepareLater();
constexpr LaterCall kPrepareLater{"PrepareLater", PrepareLater};
void PrepareLater()
{
    if (app->engine.PrepareNextPrefab(0.002))
        CallLater(kPrepareLater);
}

// Sound waits for the player's first touch, and then comes in a turn of its
// own: the browser holds audio until that touch anyway, and opening the device
// (the page's audio context) is the longest pause after the first picture, one
// better spent on a tap than while the title is read. Without audio the game
// plays on in silence.
void OpenSound()
{
    if (app->soundOpened)
        return;
    app->soundOpened = true;
    if (AudioSystem* audio = app->engine.GetSystem<AudioSystem>())
        audio->SetBackend(std::make_unique<OpenAlBackend>());
}
constexpr LaterCall kOpenSound{"OpenSound", OpenSound};

// The sounds that waited for their files open them in a turn after the one
// that took the files in: each is a pause of its own.
void SoundContentArrived()
{
    if (AudioSystem* audio = app->engine.GetSystem<AudioSystem>())
        audio->SetContentComing(false);
}
constexpr LaterCall kSoundContentArrived{"SoundContentArrived", SoundContentArrived};

void AfterFirstFrame()
{
    if (EM_ASM_INT({ return window.pandalTouched ? 1 : 0; }))
        OpenSound();
    CallLater(kPrepareLater);
}
constexpr LaterCall kAfterFirstFrame{"AfterFirstFrame", AfterFirstFrame};

// now: the animation frame's time, on the clock emscripten_get_now reads.
void Frame(double now)
{
    float seconds = static_cast<float>((now - app->lastTime) / 1000.0);
    app->lastTime = now;
    // A tab in the background stops frames; coming back must not leap ahead. The
    // first frame's time may lie a little before the start's: no step back.
    seconds = std::clamp(seconds, 0.0f, 0.1f);
    int size[2] = {0, 0};
    const bool pictureLost = ReadCanvas(size) != 0;
    const int width = size[0], height = size[1];
    render::Renderer::SetScreenSize(app->engine, width, height);
    // The bot acts between its steps; only a plain step leaves its layout standing.
    const bool botPlays = app->bot && app->bot->Playing();
    if (botPlays)
        app->bot->PlayFor(kAutoplayMsPerFrame);
    else
        app->engine.Step(seconds * app->speed);
    if (app->engine.SceneChangeWaiting() != app->waitingShown) {
        app->waitingShown = !app->waitingShown;
        EM_ASM({ if (Module.onContentWaiting) Module.onContentWaiting($0); }, app->waitingShown);
    }
    if (app->contextLost)
        return;
    if (pictureLost)
        app->renderer->PictureLost();
    app->renderer->Render(app->engine, width, height, !botPlays);
    if (!app->firstFrameDrawn) {
        app->firstFrameDrawn = true;
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
        CallLater(kAfterFirstFrame);
    }
}

// The later content is in: its files take the places of their stand-ins, and
// a scene change that waited goes ahead.
void ContentArrived()
{
    namespace fs = std::filesystem;
    const fs::path from = "/content-more", to = "/content";
    std::error_code error;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    for (const fs::path& file : files) {
        const fs::path target = to / file.lexically_relative(from);
        fs::create_directories(target.parent_path(), error);
        fs::rename(file, target, error);
        if (error)
            Log::Write("web content: " + target.string() + " cannot take its place: " + error.message());
    }
    if (app) {
        app->engine.HoldSceneChanges(false);
        CallLater(kSoundContentArrived);
    }
}

} // namespace

// The page's calls into the game follow; each runs under the fault guard.

// Called by the page once the later content is in.
extern "C" EMSCRIPTEN_KEEPALIVE void pandal_content_arrived()
{
    RunGuarded("pandal_content_arrived", [] { ContentArrived(); });
}

// Called by the page on the player's first touch, click or key: the sound device may open.
extern "C" EMSCRIPTEN_KEEPALIVE void pandal_sound_allowed()
{
    RunGuarded("pandal_sound_allowed", [] {
        if (app && app->firstFrameDrawn)
            CallLater(kOpenSound);
    });
}

// For the browser test: what the input system holds this frame.
extern "C" EMSCRIPTEN_KEEPALIVE int pandal_touch_count()
{
    return RunGuarded("pandal_touch_count", 0, [] {
        InputSystem* input = Input();
        return input ? input->TouchCount() : 0;
    });
}
extern "C" EMSCRIPTEN_KEEPALIVE float pandal_touch_x(int i)
{
    return RunGuarded("pandal_touch_x", -1.0f, [i] {
        InputSystem* input = Input();
        return input && i >= 0 && i < input->TouchCount() ? input->GetTouch(i).position.x : -1.0f;
    });
}
extern "C" EMSCRIPTEN_KEEPALIVE float pandal_touch_y(int i)
{
    return RunGuarded("pandal_touch_y", -1.0f, [i] {
        InputSystem* input = Input();
        return input && i >= 0 && i < input->TouchCount() ? input->GetTouch(i).position.y : -1.0f;
    });
}

// The camera whose picture shows a world point on top: the last drawn that has
// it in view (a puzzle's camera over the city's), else the main one.
const Camera* CameraShowing(Vec2 world)
{
    std::vector<Camera*> cameras;
    if (WorldSystem* system = app->engine.GetSystem<WorldSystem>())
        system->CamerasInDrawOrder(cameras);
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Vec2 half = (*it)->HalfExtents((*it)->ScreenSize()), eye = (*it)->Position();
        if (std::fabs(world.x - eye.x) <= half.x && std::fabs(world.y - eye.y) <= half.y)
            return *it;
    }
    return Camera::Main(&app->engine);
}

// For the browser tests, read only: where a world point (X, Y) is on the page,
// as JSON {"x", "y"} in CSS pixels from the top-left; "null" without a camera.
static const char* WorldToPage(float x, float y)
{
    const Camera* camera = app ? CameraShowing({x, y}) : nullptr;
    if (!camera)
        return "null";
    Vec2 at = ToCss(camera->WorldToScreenPoint({x, y}));
    char json[96];
    std::snprintf(json, sizeof json, "{\"x\":%.2f,\"y\":%.2f}", at.x, at.y);
    app->answer = json;
    return app->answer.c_str();
}

// For the browser tests, read only: where the object at PATH is on the page, as
// JSON {"active", "x", "y", "width", "height"} in CSS pixels from the top-left
// (a UI element's rectangle; a map object's position, zero-sized); "null" when
// there is none.
static const char* Locate(const char* path)
{
    if (!app)
        return "null"; // the game did not start
    Scene* scene = app->engine.CurrentScene();
    SceneObject* object = scene && path ? scene->Find(path) : nullptr;
    app->answer = "null";
    if (!object)
        return app->answer.c_str();
    Rect on{};
    if (const RectTransform* rect = object->GetComponent<RectTransform>()) {
        on = rect->ScreenRect();
    } else if (const Camera* camera = CameraShowing(object->WorldPosition())) {
        Vec2 at = camera->WorldToScreenPoint(object->WorldPosition());
        on = {at.x, at.y, 0.0f, 0.0f};
    }
    Vec2 topLeft = ToCss({on.x, on.y + on.height}), bottomRight = ToCss({on.x + on.width, on.y});
    char json[160];
    std::snprintf(json, sizeof json, "{\"active\":%s,\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}",
                  object->IsActiveInHierarchy() ? "true" : "false", topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                  bottomRight.y - topLeft.y);
    app->answer = json;
    return app->answer.c_str();
}

// For the browser tests, read only: the controls a finger reaches now (shown,
// interactable, the topmost thing at their centre), as a JSON list of
// {"path", "x", "y", "width", "height"} in CSS pixels from the top-left.
static const char* Controls()
{
    if (!app)
        return "[]";
    Scene* scene = app->engine.CurrentScene();
    const PointerRouter* router = app->engine.GetSystem<PointerRouter>();
    std::string json = "[";
    if (scene && router) {
        for (Component* c : scene->FindComponents(Selectable::StaticType())) {
            SceneObject& control = c->Owner();
            const RectTransform* rect = control.GetComponent<RectTransform>();
            if (!control.IsActiveInHierarchy() || !static_cast<Selectable*>(c)->IsInteractable() || !rect)
                continue;
            const Rect on = rect->ScreenRect();
            bool reached = false;
            for (SceneObject* hit = router->Raycast(on.Center()); hit && !reached; hit = hit->Parent())
                reached = hit == &control;
            if (!reached)
                continue;
            Vec2 topLeft = ToCss({on.x, on.y + on.height}), bottomRight = ToCss({on.x + on.width, on.y});
            char numbers[128];
            std::snprintf(numbers, sizeof numbers, ",\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}",
                          topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
            json += (json.size() > 1 ? ",{\"path\":" : "{\"path\":") + nlohmann::json(control.Path()).dump() + numbers;
        }
    }
    app->answer = json + "]";
    return app->answer.c_str();
}

// For the browser tests, read only: one "expect" or "expect-active" line of the
// headless driver; "" when it holds, else why not (with the value found).
static const char* Check(const char* line)
{
    if (!app)
        return "the game did not start";
    std::string text = line ? line : "";
    if (text.rfind("expect ", 0) != 0 && text.rfind("expect-active ", 0) != 0) {
        app->answer = "only expect and expect-active lines are checked";
        return app->answer.c_str();
    }
    if (!app->checker)
        app->checker = std::make_unique<ScriptRunner>(app->engine);
    std::string error;
    app->answer = app->checker->RunLine(text, error) ? "" : (error.empty() ? "failed" : error);
    return app->answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* pandal_world_to_page(float x, float y)
{
    return RunGuarded("pandal_world_to_page", "null", [=] { return WorldToPage(x, y); });
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* pandal_locate(const char* path)
{
    return RunGuarded("pandal_locate", "null", [=] { return Locate(path); });
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* pandal_controls()
{
    return RunGuarded("pandal_controls", "[]", [] { return Controls(); });
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* pandal_check(const char* line)
{
    return RunGuarded("pandal_check", "the game stopped", [=] { return Check(line); });
}

namespace {

// What main does, under the fault guard; the frame loop it starts runs on after it returns.
int Start(int argc, char** argv)
{
    std::string scene = "title", content = "/content";
    unsigned long long seed = 0;
    float speed = 1.0f;
    std::string autoplay;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--scene")
            scene = argv[i + 1];
        else if (arg == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--content")
            content = argv[i + 1];
        else if (arg == "--speed") {
            float asked = std::strtof(argv[i + 1], nullptr);
            speed = asked > 8.0f ? 8.0f : asked >= 1.0f ? asked : 1.0f; // NaN too gives 1
        } else if (arg == "--autoplay")
            autoplay = argv[i + 1];
    }
    Log::SetEcho(true);
    // The C library's standard output reaches the console a character at a
    // time, a millisecond a line on a phone; a whole line goes at once.
    Log::SetEchoTo([](const std::string& line) { _emscripten_out(line.c_str()); });

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The renderer uses plain WebGL 1; asking the browser for each extension costs the start time.
    attributes.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        EM_ASM({ if (Module.onNoWebGL) Module.onNoWebGL(); });
        return 1;
    }

    app = new WebApp();
    app->speed = speed;
    app->gl.LoadLinked();
    app->renderer = MakeRenderer();
    if (!app->renderer) {
        EM_ASM({ if (Module.onStartFailed) Module.onStartFailed(); });
        return 1;
    }
    Random::Seed(seed);
    // The engine lets through http and https only; a new tab, with no way back to this page.
    app->engine.SetUrlOpener([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    });
    // A page cannot close itself: quitting goes back to the first scene of the list, the title.
    app->engine.SetQuitHandler([] { app->engine.LoadScene(0); });
    const bool contentComing = EM_ASM_INT({ return Module.moreContent ? 1 : 0; }) != 0;
    app->engine.HoldSceneChanges(contentComing);
    // The sounds come with the later content; the music, decoded at once, would
    // hold up a frame for a third of a second on a phone.
    if (AudioSystem* audio = app->engine.GetSystem<AudioSystem>()) {
        audio->SetContentComing(contentComing);
        audio->SetDecodeBudget(3.0, 32 * 1024);
    }
    // The festival is kept in the page's storage, and saved (paused) when the page is hidden or left.
    app->engine.SetSaveStore(MakeWebSaveStore());
    ListenForBackground([] { app->engine.GoToBackground(); });
    app->engine.AddContentDir("/build-content");
    // Another content folder (the test's) still finds the shipped fonts.
    if (content != "/content")
        app->engine.AddContentDir("/content");
    // The title uses no prefab: they are read after its first frame.
    app->engine.DeferPrefabs(true);
    // The festival built ahead on the title a few milliseconds a frame, so the title stays smooth.
    app->engine.SpreadScenePreparing(0.002);
    std::vector<LoadError> errors;
    if (!app->engine.LoadContent(content, errors) || !app->engine.LoadSceneNow(scene, errors)) {
        for (const LoadError& e : errors)
            Log::Write(e.ToString());
        EM_ASM({ if (Module.onStartFailed) Module.onStartFailed(); });
        return 1;
    }

    if (!autoplay.empty()) {
        AutoplayStrategy strategy;
        if (ParseAutoplayStrategy(autoplay, strategy))
            app->bot = std::make_unique<WebAutoplay>(app->engine, strategy, seed);
        else
            Log::Write("autoplay: no strategy '" + autoplay + "' (careful, random or idle); playing by hand");
    }

    constexpr auto touch = Guarded<EmscriptenTouchEvent, OnTouch>;
    constexpr auto mouse = Guarded<EmscriptenMouseEvent, OnMouse>;
    constexpr auto wheel = Guarded<EmscriptenWheelEvent, OnWheel>;
    constexpr auto contextLost = Guarded<void, OnContextLost>, contextRestored = Guarded<void, OnContextRestored>;
    emscripten_set_touchstart_callback(kCanvas, Named("OnTouch"), EM_FALSE, touch);
    emscripten_set_touchmove_callback(kCanvas, Named("OnTouch"), EM_FALSE, touch);
    emscripten_set_touchend_callback(kCanvas, Named("OnTouch"), EM_FALSE, touch);
    emscripten_set_touchcancel_callback(kCanvas, Named("OnTouch"), EM_FALSE, touch);
    emscripten_set_mousedown_callback(kCanvas, Named("OnMouse"), EM_FALSE, mouse);
    emscripten_set_mouseup_callback(kCanvas, Named("OnMouse"), EM_FALSE, mouse);
    emscripten_set_mousemove_callback(kCanvas, Named("OnMouse"), EM_FALSE, mouse);
    emscripten_set_wheel_callback(kCanvas, Named("OnWheel"), EM_FALSE, wheel);
    emscripten_set_webglcontextlost_callback(kCanvas, Named("OnContextLost"), EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, Named("OnContextRestored"), EM_FALSE, contextRestored);
    WatchCanvas();

    EM_ASM({
        const ask = (hook, text) => {
            const at = stringToNewUTF8(text);
            try { return UTF8ToString(hook(at)); } finally { _free(at); }
        };
        window.pandalLocate = (path) => JSON.parse(ask(_pandal_locate, path));
        window.pandalCheck = (line) => ask(_pandal_check, line);
        window.pandalControls = () => JSON.parse(UTF8ToString(_pandal_controls()));
        window.pandalWorldToPage = (x, y) => JSON.parse(UTF8ToString(_pandal_world_to_page(x, y)));
        // For the fault test: the next call of that name from the browser fails (see WebFault).
        window.pandalFaultDrill = (what) => { ask((at) => { _pandal_fault_drill(at); return 0; }, what); };
    });

    app->lastTime = emscripten_get_now();
    // The browser calls Frame once per display refresh; main returns and the app lives on.
    // The bare animation-frame loop: the general main loop's bookkeeping costs time every frame.
    emscripten_request_animation_frame_loop(
        [](double now, void*) -> EM_BOOL { return RunGuarded("frame", [now] { Frame(now); }) ? EM_TRUE : EM_FALSE; },
        nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunGuarded("main", 1, [=] { return Start(argc, argv); });
}
