/*
 * Builds the scene that each UI test starts from and gives helpers to add elements and compare
 * rectangles. The fixture keeps plain pointers to the scene, UI system and canvas it gets from its
 * engine, and Element() needs the canvas to be set.
 */
#include "UiFixture.h"

#include "platform/Log.h"

namespace pandal::test {

UiFixture::UiFixture()
{
    // The log is shared between tests, so lines left by an earlier one are dropped.
    Log::SetEcho(false);
    Log::Clear();
    engine.AddContentDir(PANDAL_TEST_CONTENT_DIR);
    scene = &engine.NewEmptyScene("ui");
    ui = engine.GetSystem<UiSystem>();
    SceneObject& root = scene->CreateObject("Canvas");
    canvas = root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
}

RectTransform& UiFixture::Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                  Vec2 position, Vec2 size)
{
    SceneObject& object = scene->CreateObject(name, parent ? parent : &canvas->Owner());
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

} // namespace pandal::test

namespace pandal::test {

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace pandal::test
