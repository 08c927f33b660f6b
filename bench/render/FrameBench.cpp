// The CPU side of drawing a frame: 2,000 sprites in sorting groups through a
// camera, then a 500-element UI (rows of an image and labels in a clipped
// list, under a panel group). No GL: the draw list is built and dropped.
// Then the GL side's own work on a GL that does nothing: a frame like the
// last (the kept picture stands), one with a quad's colour changed, one with
// every quad moved.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/Camera.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/Sprite.h"
#include "platform/world/SpriteRenderer.h"
#include "render/FrameBuilder.h"
#include "render/GlRenderer.h"

namespace {

using namespace pandal;

// Measures two separate halves of drawing on the CPU. BusyScene fills an engine with sprites and
// UI once, and BM_BuildFrame times its FrameBuilder turning that into a draw list, along with the
// heap allocations made. BM_SubmitFrame does not use that scene: it fills two draw lists by hand
// and times GlRenderer drawing them in turn through a table of stub GL functions. The scene and
// its builder last for the whole program, so buffers grown in one run serve the next.
struct BusyScene {
    Engine engine;
    render::FrameBuilder builder;
    int sprites = 0, elements = 0;

    BusyScene()
    {
        Log::SetEcho(false);
        // Seeded before any Range call, so positions and sorting orders come out the same on each
        // run.
        Random::Seed(7);
        engine.AddContentDir(PANDAL_CONTENT_DIR);
        std::vector<LoadError> errors;
        engine.LoadContent(PANDAL_ART_DIR, errors);
        Scene& scene = engine.NewEmptyScene("bench");
        const char* swatches[] = {"swatch-red", "swatch-green", "swatch-blue", "swatch-white"};

        SceneObject& eye = scene.CreateObject("Main Camera");
        eye.tag = Camera::mainTag;
        eye.AddComponent<Camera>()->orthographicSize = 10;
        for (int g = 0; g < 20; ++g) {
            SceneObject& group = scene.CreateObject("Group " + std::to_string(g));
            group.AddComponent<SortingGroup>()->sortingOrder = Random::Range(0, 5);
            for (int i = 0; i < 100; ++i, ++sprites) {
                SceneObject& object = scene.CreateObject("Sprite", &group);
                // Whole tenths: x runs from -17 to 17 and y from -9.5 to 9.5.
                object.localPosition = {Random::Range(-170, 170) / 10.0f, Random::Range(-95, 95) / 10.0f};
                auto* renderer = object.AddComponent<SpriteRenderer>();
                renderer->sprite = engine.Assets().Find<Sprite>(swatches[i % 4]);
                renderer->sortingOrder = Random::Range(0, 10);
                renderer->color = {1, 1, 1, 0.9f};
            }
        }

        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        SceneObject& panel = Element(scene, root, "Panel", {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0});
        panel.AddComponent<PanelGroup>()->alpha = 0.95f;
        panel.AddComponent<Image>();
        SceneObject& list = Element(scene, panel, "List", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        list.AddComponent<RectMask>();
        // Rect does the counting. Canvas, panel and list make 3 and each row adds 5 (itself and
        // four labels), so the loop stops after 100 rows with 503 elements.
        for (int row = 0; elements < 500; ++row) {
            // Anchored to the list's top edge and as wide as the list. Rows are 80 high and start
            // 90 apart, which leaves a gap of 10: row 2 starts at -180.
            SceneObject& line = Element(scene, list, "Row", {0, 1}, {1, 1}, {0, -90.0f * row}, {0, 80});
            line.AddComponent<Image>()->sprite = engine.Assets().Find<Sprite>("swatch-white");
            Label(scene, line, "Task " + std::to_string(row), {10, 0});
            Label(scene, line, "Volunteer " + std::to_string(row % 7), {400, 0});
            Label(scene, line, "€ " + std::to_string(100 + row * 5), {800, 0});
            Label(scene, line, "Assigned", {1100, 0});
        }
        // Stepped here so that the scene's first frames stay out of the timed loops.
        for (int i = 0; i < 3; ++i)
            engine.Step(1.0f / 60.0f);
    }

    // Adds the RectTransform and counts the object as one element, so it must run once per object.
    // The pivot is the top left corner, so position places that corner relative to the anchors.
    RectTransform& Rect(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size)
    {
        auto* rect = object.AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->pivot = {0, 1};
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        ++elements;
        return *rect;
    }
    SceneObject& Element(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 position, Vec2 size)
    {
        SceneObject& object = scene.CreateObject(name, &parent);
        Rect(object, anchorMin, anchorMax, position, size);
        return object;
    }
    void Label(Scene& scene, SceneObject& row, const std::string& text, Vec2 at)
    {
        SceneObject& object = Element(scene, row, "Label", {0, 1}, {0, 1}, at, {280, 60});
        auto* label = object.AddComponent<Text>();
        label->text = text;
        label->fontSize = 28;
    }
};

// Built on the first call and shared by later ones, as the library may run a benchmark function
// several times. From here on the plain name Scene means this function and not the engine's type,
// so BusyScene, which uses the type, has to stay above it.
BusyScene& Scene()
{
    static BusyScene scene;
    return scene;
}

void BM_BuildFrame(benchmark::State& state)
{
    BusyScene& s = Scene();
    s.builder.Build(s.engine, 1920, 1080); // warm: glyphs baked, buffers grown
    // Read after the warm-up build, so what that build allocates is not counted in allocsPerFrame.
    std::size_t before = bench::AllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        s.builder.Build(s.engine, 1920, 1080);
        benchmark::DoNotOptimize(s.builder.List().Vertices().data());
        ++frames;
    }
    state.counters["sprites"] = s.sprites;
    state.counters["uiElements"] = s.elements;
    state.counters["drawCalls"] = static_cast<double>(s.builder.List().Commands().size());
    // A quad is two triangles, hence six indices.
    state.counters["quads"] = static_cast<double>(s.builder.List().Indices().size() / 6);
    state.counters["allocsPerFrame"] =
        frames ? static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// Every GL function does nothing and answers zero, but for what Init and the
// texture cache need to see a working context.
template <class F>
struct NoGl;
// Takes the return and argument types from the function pointer type, so Call matches each GL
// entry's signature exactly and one template serves them all.
template <class R, class... A>
struct NoGl<R (*)(A...)> {
    static R Call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

render::GlApi NoGlApi()
{
    render::GlApi gl;
// Applied to each entry of the function list, so every listed member gets a stub. The special
// answers below must come after it, or they would be overwritten.
#define PANDAL_NO_GL(type, member, name) gl.member = NoGl<type>::Call;
    PANDAL_GL_FUNCTIONS(PANDAL_NO_GL)
#undef PANDAL_NO_GL
    gl.CreateProgram = []() -> GLuint { return 1; };
    gl.CreateShader = [](GLenum) -> GLuint { return 1; };
    // Reports success for each compile or link status asked for; a stub that did nothing would
    // leave value unwritten.
    gl.GetShaderiv = gl.GetProgramiv = [](GLuint, GLenum, GLint* value) { *value = 1; };
    // Names start at 1 because GL reserves 0 for no texture, and the static counter keeps them
    // distinct across renderers.
    gl.GenTextures = [](GLsizei n, GLuint* names) {
        static GLuint next = 1;
        for (GLsizei i = 0; i < n; ++i)
            names[i] = next++;
    };
    return gl;
}

// range(0): 0 the same frame again, 1 a quad's colour changed, 2 every quad moved.
void BM_SubmitFrame(benchmark::State& state)
{
    constexpr int kTextures = 8, kQuads = 4000;
    // All eight sources share this pixel but are separate objects, so the draw list still sees
    // eight textures.
    static const std::uint8_t pixel[4] = {255, 255, 255, 255};
    render::TextureSource textures[kTextures];
    for (render::TextureSource& t : textures) {
        t.width = t.height = 1;
        t.rgba = pixel;
    }
    // Two frames taken in turn: the change is undone by the next.
    render::DrawList frames[2];
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < kQuads; ++i) {
            // Only the second list ever differs: in no quad for range 0, in quad 2000 alone for 1,
            // in all of them for 2.
            const bool changed = f == 1 && (state.range(0) == 2 || (state.range(0) == 1 && i == kQuads / 2));
            const float shift = changed && state.range(0) == 2 ? 1.0f : 0.0f;
            // Only the top byte changes, from ff to 80; the quad's place and texture stay the
            // same.
            const std::uint32_t rgba = changed && state.range(0) == 1 ? 0x80ffffffu : ~0u;
            // Textures come in runs of 500 quads: 0 to 499 use the first, 500 starts the second.
            // Quads fill rows of 80, so quad 81 lies at x 20, y 15, and all 50 rows fit the
            // 1688x780 screen.
            frames[f].AddRect(&textures[i * kTextures / kQuads], {(i % 80) * 20.0f + shift, (i / 80) * 15.0f, 18, 12},
                              {0, 0, 1, 1}, rgba);
        }
    const render::GlApi gl = NoGlApi();
    render::GlRenderer renderer(gl);
    if (!renderer.Init()) {
        state.SkipWithError(renderer.Error().c_str());
        return;
    }
    // Set before the first Draw, since the case of an unchanged frame is about the kept picture.
    renderer.SetPictureKept(true);
    const float clear[4] = {0, 0, 0, 1};
    int frame = 0;
    // The lists alternate, starting with the second, so each draw is compared with a different
    // list object even when range 0 makes their contents equal.
    for (auto _ : state)
        renderer.Draw(frames[++frame % 2], 1688, 780, clear);
}
BENCHMARK(BM_SubmitFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
