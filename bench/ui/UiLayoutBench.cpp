// Layout of a canvas of 500 UI elements, per frame: a scrolling list of 50
// task rows, each a row group of an icon, three labels and two buttons with captions.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace pandal;

struct TaskListCanvas {
    Engine engine;
    UiSystem* ui = nullptr;
    std::vector<Text*> budgets;
    RectTransform* content = nullptr;
    int elements = 0;

    TaskListCanvas()
    {
        Log::SetEcho(false);
        engine.AddContentDir(PANDAL_CONTENT_DIR);
        Scene& scene = engine.NewEmptyScene("bench");
        ui = engine.GetSystem<UiSystem>();
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Add(root, {0, 0}, {1, 1}, {0, 0});
        SceneObject& panel = Object(scene, root, "Panel", {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0});
        panel.AddComponent<PanelGroup>();
        panel.AddComponent<Image>();
        SceneObject& viewport = Object(scene, panel, "Viewport", {0, 0}, {1, 1}, {0, 0});
        viewport.AddComponent<RectMask>();
        SceneObject& content = Object(scene, viewport, "Content", {0, 1}, {1, 1}, {0, 0});
        this->content = content.GetComponent<RectTransform>();
        auto* column = content.AddComponent<VerticalLayoutGroup>();
        column->spacing = 6;
        column->paddingTop = column->paddingBottom = 8;
        column->childControlWidth = column->childControlHeight = true;
        column->childForceExpandHeight = false;
        content.AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; elements < 500; ++i) {
            SceneObject& row = Object(scene, content, "Row " + std::to_string(i), {0, 1}, {0, 1}, {0, 0});
            row.AddComponent<Image>();
            row.AddComponent<LayoutElement>()->preferredHeight = 90;
            auto* group = row.AddComponent<HorizontalLayoutGroup>();
            group->spacing = 12;
            group->paddingLeft = group->paddingRight = 10;
            group->childControlWidth = group->childControlHeight = true;
            group->childForceExpandWidth = false;
            group->childAlignment = TextAnchor::MiddleLeft;
            SceneObject& icon = Object(scene, row, "Icon", {0, 1}, {0, 1}, {0, 0});
            icon.AddComponent<Image>()->preserveAspect = true;
            icon.AddComponent<LayoutElement>()->preferredWidth = 80;
            Label(scene, row, "Name", "Pandal decoration " + std::to_string(i), 240);
            Label(scene, row, "Status", "NotAssigned", 160);
            budgets.push_back(Label(scene, row, "Budget", "€ " + std::to_string(250 + i), 120));
            for (const char* button : {"VolunteerButton", "VendorListButton"}) {
                SceneObject& b = Object(scene, row, button, {0, 1}, {0, 1}, {0, 0});
                b.AddComponent<Image>();
                b.AddComponent<LayoutElement>()->preferredWidth = 150;
                Label(scene, b, "Caption", "Assign", -1);
            }
        }
        ui->UpdateLayout();
    }

    RectTransform* Add(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 size)
    {
        auto* rect = object.AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->sizeDelta = size;
        ++elements;
        return rect;
    }
    SceneObject& Object(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 size)
    {
        SceneObject& object = scene.CreateObject(name, &parent);
        Add(object, anchorMin, anchorMax, size);
        return object;
    }
    // A label in a row (preferred width given), or a caption that fills its button (width < 0).
    Text* Label(Scene& scene, SceneObject& parent, const char* name, const std::string& text, float width)
    {
        SceneObject& object = width < 0 ? Object(scene, parent, name, {0, 0}, {1, 1}, {0, 0})
                                        : Object(scene, parent, name, {0, 1}, {0, 1}, {0, 0});
        auto* label = object.AddComponent<Text>();
        label->text = text;
        label->fontSize = 28;
        label->alignment = TextAnchor::MiddleLeft;
        if (width >= 0)
            object.AddComponent<LayoutElement>()->preferredWidth = width;
        return label;
    }
};

// A frame where nothing changed: the change check and the draw lists.
void BM_LayoutUnchanged(benchmark::State& state)
{
    TaskListCanvas canvas;
    for (auto _ : state)
        canvas.ui->UpdateLayout();
    state.counters["elements"] = canvas.elements;
}
BENCHMARK(BM_LayoutUnchanged)->Unit(benchmark::kMillisecond);

// The same frame in a scene that also holds 3000 world objects, as a city map does.
void BM_LayoutUnchangedBesideAWorld(benchmark::State& state)
{
    TaskListCanvas canvas;
    Scene& scene = *canvas.engine.CurrentScene();
    SceneObject& world = scene.CreateObject("World");
    for (int i = 0; i < 3000; ++i)
        scene.CreateObject("Prop", i % 10 == 0 ? &world : &scene.CreateObject("Street", &world));
    canvas.ui->UpdateLayout();
    for (auto _ : state)
        canvas.ui->UpdateLayout();
}
BENCHMARK(BM_LayoutUnchangedBesideAWorld)->Unit(benchmark::kMillisecond);

// A frame where one label changed (a budget written): the whole canvas is laid out again.
void BM_LayoutOneLabelChanged(benchmark::State& state)
{
    TaskListCanvas canvas;
    int n = 0;
    for (auto _ : state) {
        canvas.budgets[static_cast<std::size_t>(n) % canvas.budgets.size()]->text = "€ " + std::to_string(n);
        ++n;
        canvas.ui->UpdateLayout();
    }
    state.counters["elements"] = canvas.elements;
}
BENCHMARK(BM_LayoutOneLabelChanged)->Unit(benchmark::kMillisecond);

// A frame of a drag on the list: the content moves, nothing changes size.
void BM_LayoutContentScrolled(benchmark::State& state)
{
    TaskListCanvas canvas;
    int n = 0;
    for (auto _ : state) {
        canvas.content->anchoredPosition.y = static_cast<float>(n++ % 400);
        canvas.ui->UpdateLayout();
    }
    state.counters["elements"] = canvas.elements;
}
BENCHMARK(BM_LayoutContentScrolled)->Unit(benchmark::kMillisecond);

// A frame after the screen turned: every rectangle and every label's glyphs move.
void BM_LayoutScreenResized(benchmark::State& state)
{
    TaskListCanvas canvas;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        canvas.ui->SetScreenSize(flip ? Vec2{2400, 1080} : Vec2{1920, 1080});
        canvas.ui->UpdateLayout();
    }
    state.counters["elements"] = canvas.elements;
}
BENCHMARK(BM_LayoutScreenResized)->Unit(benchmark::kMillisecond);

// A whole headless frame of the engine with the pointer moving over the list:
// input, pointer routing (which lays out first), layout, and the rest of an
// otherwise empty loop.
void BM_FrameWithPointerRouting(benchmark::State& state)
{
    TaskListCanvas canvas;
    InputSystem* input = canvas.engine.GetSystem<InputSystem>();
    int n = 0;
    for (auto _ : state) {
        if (input)
            input->Queue(InputEvent::Move(kMousePointerId, {700.0f + static_cast<float>(n++ % 400), 540.0f}));
        canvas.engine.Step(1.0f / 60.0f);
    }
    state.counters["elements"] = canvas.elements;
}
BENCHMARK(BM_FrameWithPointerRouting)->Unit(benchmark::kMillisecond);

} // namespace
