#pragma once
// UiScene: a canvas at 1920x1080 (one canvas unit a pixel) in an empty scene, elements
// placed by their bottom-left corner in screen pixels, and frames stepped with
// pointer events queued.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pandal {

class UiScene {
public:
    UiScene()
    {
        Log::SetEcho(false);
        Log::Clear();
        scene = &engine.NewEmptyScene("widgets");
        canvas = &scene->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        input = engine.GetSystem<InputSystem>();
        router = engine.GetSystem<PointerRouter>();
        ui = engine.GetSystem<UiSystem>();
        EXPECT_TRUE(input && router && ui);
    }
    virtual ~UiScene() = default;

    // An element with an image (taking pointer input), placed by its bottom-left
    // corner relative to its parent's, in pixels.
    SceneObject& Element(const std::string& name, Rect at, SceneObject* parent = nullptr, bool image = true)
    {
        SceneObject& o = scene->CreateObject(name, parent ? parent : canvas);
        RectTransform& r = *o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = {at.x, at.y};
        r.sizeDelta = {at.width, at.height};
        if (image)
            o.AddComponent<Image>();
        return o;
    }

    void Frame(std::vector<InputEvent> events = {})
    {
        for (const InputEvent& e : events)
            input->Queue(e);
        engine.Step(0.02f);
    }
    void Tap(Vec2 at, int finger = 0)
    {
        Frame({InputEvent::Down(finger, at)});
        Frame({InputEvent::Up(finger, at)});
    }
    // Down at from, moved in steps frames to to, up there.
    void Drag(Vec2 from, Vec2 to, int steps = 4, int finger = 0)
    {
        Frame({InputEvent::Down(finger, from)});
        for (int i = 1; i <= steps; ++i)
            Frame({InputEvent::Move(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)))});
        Frame({InputEvent::Up(finger, to)});
    }

    Engine engine;
    Scene* scene = nullptr;
    SceneObject* canvas = nullptr;
    InputSystem* input = nullptr;
    PointerRouter* router = nullptr;
    UiSystem* ui = nullptr;
};

} // namespace pandal
