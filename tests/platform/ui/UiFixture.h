#pragma once
// A headless engine with an empty scene, the shipped fonts and a canvas.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pandal::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture();

    // An element under parent (the canvas when null) with the given rectangle fields.
    RectTransform& Element(const char* name, SceneObject* parent = nullptr, Vec2 anchorMin = {0.5f, 0.5f},
                           Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}, Vec2 position = {},
                           Vec2 size = {100.0f, 100.0f});
    void Frame() { engine.Step(1.0f / 60.0f); }

    Engine engine;
    Scene* scene = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
};

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f);

} // namespace pandal::test
