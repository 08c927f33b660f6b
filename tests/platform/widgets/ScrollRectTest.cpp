#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollRect.h"

namespace pandal {
namespace {

// A viewport at y 100..500 and a 1000-high content hung from its top-left corner.
struct Scroller : UiScene {
    Scroller()
    {
        view = &Element("View", {100, 100, 300, 400});
        scroll = view->AddComponent<ScrollRect>();
        SceneObject& c = Element("Content", {0, 0, 300, 1000}, view, false);
        content = c.GetComponent<RectTransform>();
        content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
        content->anchoredPosition = {0.0f, 0.0f};
        scroll->content = content;
        Frame();
    }
    float Bottom() const { return content->ScreenRect().y; }
    SceneObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST(ScrollRectTest, NormalizedPositionRunsFromBottomToTop)
{
    Scroller s;
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 1.0f) << "content hung from the top starts at the top";
    struct Case {
        float set;
        float bottom; // the content's lower edge on the screen
    };
    for (const Case& c : std::vector<Case>{{0.0f, 100.0f}, {1.0f, -500.0f}, {0.5f, -200.0f}, {-2.0f, 100.0f}}) {
        SCOPED_TRACE(c.set);
        s.scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(s.Bottom(), c.bottom);
        s.Frame();
        EXPECT_FLOAT_EQ(s.Bottom(), c.bottom);
    }
}

TEST(ScrollRectTest, HorizontalScrollingRunsFromLeftToRight)
{
    Scroller s;
    s.scroll->horizontal = true;
    s.scroll->vertical = false;
    s.content->sizeDelta = {900.0f, 1000.0f};
    s.Frame();
    EXPECT_FLOAT_EQ(s.scroll->HorizontalNormalizedPosition(), 0.0f) << "content at the left edge";
    s.scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(s.content->ScreenRect().x, 100.0f + 300.0f - 900.0f);
    // A diagonal drag moves only along the enabled axis.
    s.Drag({300, 200}, {400, 300});
    EXPECT_FLOAT_EQ(s.content->ScreenRect().x, -400.0f);
    EXPECT_FLOAT_EQ(s.Bottom(), -500.0f);
    EXPECT_NEAR(s.scroll->HorizontalNormalizedPosition(), 500.0f / 600.0f, 1e-5f);
}

TEST(ScrollRectTest, PositionSetFromCodeHoldsThroughARebuild)
{
    // The chat log's way: at the end of the frame, bottom, then an immediate rebuild.
    Scroller s;
    s.scroll->SetVerticalNormalizedPosition(0.0f);
    s.content->sizeDelta.y = 1600.0f;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.view->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(s.Bottom(), 100.0f) << "right after the rebuild";
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 0.0f);
    // Growing again in a later frame: the next layout keeps following the bottom.
    s.content->sizeDelta.y = 2000.0f;
    s.Frame();
    EXPECT_FLOAT_EQ(s.Bottom(), 100.0f);
    // Holding the position must not make the layout run again every frame.
    s.Frame();
    auto rebuilds = s.ui->RebuildCount();
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.ui->RebuildCount(), rebuilds);
}

TEST(ScrollRectTest, DragAndWheelMoveTheContentWithinBounds)
{
    Scroller s;
    // Up by 100: the content follows the finger.
    s.Drag({250, 300}, {250, 400});
    EXPECT_FLOAT_EQ(s.Bottom(), -400.0f);
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 500.0f / 600.0f, 1e-5f);
    // Far past the end: the bottom stops at the viewport's bottom.
    s.Drag({250, 120}, {250, 1070});
    EXPECT_FLOAT_EQ(s.Bottom(), 100.0f);
    // A drag lets go of a position set from code: growth no longer follows the bottom.
    s.scroll->SetVerticalNormalizedPosition(0.0f);
    s.Drag({250, 300}, {250, 250});
    float before = s.Bottom();
    s.content->sizeDelta.y = 1200.0f;
    s.Frame();
    EXPECT_FLOAT_EQ(s.Bottom(), before - 200.0f);

    // The wheel turned up by one step shows 40 canvas units more of what is above.
    s.scroll->SetVerticalNormalizedPosition(0.0f);
    s.Frame({InputEvent::Move(kMousePointerId, {250, 300}), InputEvent::Wheel(1.0f)});
    EXPECT_FLOAT_EQ(s.Bottom(), 60.0f);
    // Not over the view: nothing moves.
    s.Frame({InputEvent::Move(kMousePointerId, {1000, 1000}), InputEvent::Wheel(1.0f)});
    EXPECT_FLOAT_EQ(s.Bottom(), 60.0f);
}

TEST(ScrollRectTest, ButtonsInTheContentClickUnlessDraggedAndOnlyInsideTheViewport)
{
    Scroller s;
    // Content's top at 500; the button at content y 560..610 shows on the screen at 60..110.
    SceneObject& b = s.Element("Row", {0, 560, 300, 50}, &s.content->Owner());
    int clicks = 0;
    b.AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
    s.Frame();
    s.Tap({250, 80});
    EXPECT_EQ(clicks, 0) << "below the viewport, clipped away";
    s.Tap({250, 105});
    EXPECT_EQ(clicks, 1);
    // Dragged: the scroll view takes the pointer, the button lets go.
    s.Drag({250, 105}, {250, 205});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(s.Bottom(), -400.0f);
}

// Entries stacked by a column group into a fitted content, added during a
// frame; at the end of the frame the view goes to the bottom and the scroll
// view is rebuilt at once, as the chat log does.
TEST(ScrollRectTest, NewestEntryOfAFittedListShowsAtTheBottom)
{
    Scroller s;
    auto* column = s.content->Owner().AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    s.content->Owner().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto* driver = s.scene->CreateObject("Log").AddComponent<Component>();
    auto add = [&s](int n) {
        SceneObject& e = s.Element("Element " + std::to_string(n), {0, 0, 300, 0}, &s.content->Owner());
        e.AddComponent<LayoutElement>()->preferredHeight = 90;
        return &e;
    };
    SceneObject* newest = nullptr;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i)
            newest = add(round * 3 + i);
        driver->AtEndOfFrame([&s] {
            s.scroll->SetVerticalNormalizedPosition(0.0f);
            LayoutRebuilder::ForceRebuildLayoutImmediate(*s.view->GetComponent<RectTransform>());
        });
        s.Frame();
        SCOPED_TRACE(round);
        const Rect& entry = newest->GetComponent<RectTransform>()->ScreenRect();
        // 3, 6, 9 entries of 90 with 10 between: shorter than the view at first, then longer.
        if (round == 0) {
            EXPECT_FLOAT_EQ(entry.y + entry.height, 500.0f - 200.0f) << "a short list stays at the top";
        } else {
            EXPECT_FLOAT_EQ(entry.y, 100.0f) << "the newest entry sits on the viewport's bottom";
            EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 0.0f);
        }
    }
}

} // namespace
} // namespace pandal
