// Pointer routing over a canvas of 500 UI elements, per frame: 50 rows of a
// background, an icon, two buttons with captions and four badges, in a panel
// group. The pointers sit where the hit test walks the most elements.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace pandal;

struct ButtonGrid {
    Engine engine;
    Scene* scene = nullptr;
    InputSystem* input = nullptr;
    PointerRouter* router = nullptr;
    UiSystem* ui = nullptr;
    int clicks = 0;

    ButtonGrid()
    {
        Log::SetEcho(false);
        scene = &engine.NewEmptyScene("bench");
        input = engine.GetSystem<InputSystem>();
        router = engine.GetSystem<PointerRouter>();
        ui = engine.GetSystem<UiSystem>();
        SceneObject& root = scene->CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Place(root, {0, 0, 1920, 1080});
        SceneObject& panel = scene->CreateObject("Panel", &root);
        Place(panel, {0, 0, 1920, 1080});
        panel.AddComponent<PanelGroup>();
        for (int r = 0; r < 50; ++r) {
            // Rows from the top down, so the ones drawn last lie lowest.
            float y = 1060.0f - static_cast<float>(r) * 21.0f;
            SceneObject& row = Element(panel, "Row " + std::to_string(r), {0, y, 1920, 20});
            Element(row, "Icon", {0, 0, 20, 20});
            for (int b = 0; b < 2; ++b) {
                SceneObject& button = Element(row, b ? "VendorListButton" : "VolunteerButton",
                                              {100.0f + 200.0f * static_cast<float>(b), 0, 150, 20});
                button.AddComponent<Button>()->AddListener([this] { ++clicks; });
                Element(button, "Caption", {10, 2, 130, 16});
            }
            for (int k = 0; k < 4; ++k)
                Element(row, "Badge", {600.0f + 40.0f * static_cast<float>(k), 0, 30, 20});
        }
        ui->UpdateLayout();
    }

    static void Place(SceneObject& o, Rect at)
    {
        RectTransform* r = o.GetComponent<RectTransform>();
        if (!r)
            r = o.AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = {at.x, at.y};
        r->sizeDelta = {at.width, at.height};
    }
    SceneObject& Element(SceneObject& parent, const std::string& name, Rect at)
    {
        SceneObject& o = scene->CreateObject(name, &parent);
        Place(o, at);
        o.AddComponent<Image>();
        return o;
    }
};

// The routing alone: a hovering mouse over empty canvas and a finger dragging over the first row.
void BM_RouteTwoPointers(benchmark::State& state)
{
    ButtonGrid grid;
    std::vector<PointerState> pointers(2);
    pointers[0].id = kMousePointerId;
    pointers[0].position = {1800, 10};
    pointers[1].id = 0;
    pointers[1].down = true;
    pointers[1].pressedThisFrame = true;
    pointers[1].position = {1500, 1065};
    grid.router->Route(pointers, 0.0f, pointers[0].position);
    pointers[1].pressedThisFrame = false;
    float x = 1500;
    for (auto _ : state) {
        x = x > 1700 ? 1500 : x + 1;
        pointers[1].position = {x, 1065};
        pointers[1].delta = {1, 0};
        grid.router->Route(pointers, 0.1f, pointers[0].position);
    }
    state.counters["elements"] = static_cast<double>(grid.ui->Elements().size());
}
BENCHMARK(BM_RouteTwoPointers)->Unit(benchmark::kMicrosecond);

// A whole headless frame with a tap on a button every other frame: input, routing, layout check, clicks.
void BM_FrameWithTaps(benchmark::State& state)
{
    ButtonGrid grid;
    grid.engine.Step(0.02f);
    const Vec2 onButton{175, 50};
    bool down = false;
    const auto rebuildsBefore = grid.ui->RebuildCount();
    for (auto _ : state) {
        grid.input->Queue(down ? InputEvent::Up(0, onButton) : InputEvent::Down(0, onButton));
        down = !down;
        grid.engine.Step(0.02f);
    }
    state.counters["clicks"] = grid.clicks;
    // Taps and tints must not lay the canvas out again.
    state.counters["rebuilds"] = static_cast<double>(grid.ui->RebuildCount() - rebuildsBefore);
}
BENCHMARK(BM_FrameWithTaps)->Unit(benchmark::kMicrosecond);

} // namespace
