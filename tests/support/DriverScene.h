#pragma once
// A scene built in code and played through the headless driver's steps, as a
// player's fingers would: a canvas at 1920x1080 for the controls, frames one
// fixed step long.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace pandal::test {

class DriverScene {
public:
    DriverScene()
    {
        Log::SetEcho(false);
        Log::Clear();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    // A UI element taking pointer input, placed by its bottom-left corner in screen pixels.
    SceneObject& Element(const std::string& name, Rect at, SceneObject* parent = nullptr)
    {
        SceneObject& o = scene.CreateObject(name, parent ? parent : canvas);
        RectTransform& r = *o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
        r.anchoredPosition = {at.x, at.y};
        r.sizeDelta = {at.width, at.height};
        o.AddComponent<Image>();
        return o;
    }

    // One driver step; a failing step fails the test with the driver's reason.
    void Run(const std::string& line)
    {
        std::string error;
        EXPECT_TRUE(runner.RunLine(line, error)) << line << ": " << error;
    }
    void Frames(int n) { Run("frames " + std::to_string(n)); }

    int LogCount(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : Log::Lines())
            n += l == line;
        return n;
    }

    Engine engine;
    Scene& scene = engine.NewEmptyScene("fixture");
    SceneObject* canvas = nullptr;
    ScriptRunner runner{engine};
};

} // namespace pandal::test
