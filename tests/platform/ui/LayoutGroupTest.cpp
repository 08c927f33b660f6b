/*
 * Checks how rows and columns place and size their children, with expected rectangles worked out
 * by hand in screen coordinates that start at the bottom left. Each test builds a small tree, sets
 * the group's flags, runs a frame and reads the children back. Between them they cover padding,
 * spacing, alignment, forced expansion, hidden and ignored children, fitting a column to its
 * entries and shrinking a crowded row. Some repeat the check on a half-size screen, where every
 * number halves.
 */
#include "UiFixture.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal::test {
namespace {

class LayoutGroups : public UiFixture {
protected:
    // A 400x600 column at the canvas's bottom-left corner, padding 10 20 30 40 (left right top bottom), spacing 5.
    VerticalLayoutGroup& Column()
    {
        RectTransform& list = Element("List", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 600});
        auto* group = list.Owner().AddComponent<VerticalLayoutGroup>();
        group->paddingLeft = 10;
        group->paddingRight = 20;
        group->paddingTop = 30;
        group->paddingBottom = 40;
        group->spacing = 5;
        return *group;
    }
};

TEST_F(LayoutGroups, ColumnPlacesChildrenByPaddingSpacingAlignmentAndExpansion)
{
    VerticalLayoutGroup& group = Column();
    SceneObject& list = group.Owner();
    RectTransform& a = Element("A", &list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50});
    // At 500 units tall, this child would push the others far out of place if it were counted.
    // Hidden, it must take neither a slot nor a spacing.
    RectTransform& hidden = Element("Hidden", &list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 500});
    hidden.Owner().Hide();
    // The uneven pivot shows that the group places a child by its edges: B's expected rectangles
    // owe nothing to 0.2 or 0.7.
    RectTransform& b = Element("B", &list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.7f}, {}, {80, 70});
    RectTransform& loose = Element("Loose", &list, {0, 0}, {0, 0}, {0, 0}, {7, 9}, {10, 10});
    // Opts out of the group, so it keeps its own anchors and stays at (7, 9) in every case.
    loose.Owner().AddComponent<LayoutElement>()->ignoreLayout = true;

    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlHeight, expandHeight;
        Rect a, b;
    };
    // Widths are always controlled and expanded: 400 - 10 - 20 = 370 from x = 10.
    const Case cases[] = {
        {"top, sizes kept", TextAnchor::UpperLeft, false, false, {10, 520, 370, 50}, {10, 445, 370, 70}},
        {"bottom, sizes kept", TextAnchor::LowerRight, false, false, {10, 115, 370, 50}, {10, 40, 370, 70}},
        // 405 spare units shared as two slots of +202.5; the children keep their heights at the slots' tops.
        {"expanded slots", TextAnchor::UpperLeft, false, true, {10, 520, 370, 50}, {10, 242.5f, 370, 70}},
        // Controlled children with no size of their own share the whole 525 units.
        {"controlled and expanded", TextAnchor::UpperLeft, true, true, {10, 307.5f, 370, 262.5f}, {10, 40, 370, 262.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.childAlignment = c.alignment;
        group.childControlWidth = true;
        group.childForceExpandWidth = true;
        group.childControlHeight = c.controlHeight;
        group.childForceExpandHeight = c.expandHeight;
        // Heights are put back for each case, so one in which the group sets them can't affect the
        // next.
        a.sizeDelta.y = 50;
        b.sizeDelta.y = 70;
        for (Vec2 screen : {Vec2{1920, 1080}, Vec2{960, 540}}) {
            ui->SetScreenSize(screen);
            Frame();
            // Both screens have the reference shape, so the width alone gives the scale: 1 and
            // then 0.5.
            float s = screen.x / 1920.0f;
            ExpectRect(a.ScreenRect(), {c.a.x * s, c.a.y * s, c.a.width * s, c.a.height * s});
            ExpectRect(b.ScreenRect(), {c.b.x * s, c.b.y * s, c.b.width * s, c.b.height * s});
            ExpectRect(loose.ScreenRect(), {7 * s, 9 * s, 10 * s, 10 * s});
        }
    }
}

TEST_F(LayoutGroups, RowAlignsChildrenInTheMiddleWithoutResizingThem)
{
    RectTransform& row = Element("Row", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
    auto* group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group->paddingLeft = group->paddingRight = group->paddingTop = group->paddingBottom = 10;
    group->spacing = 10;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    // Children are anchored to the top right, yet the expected places are counted from the row's
    // left, because the group overrides their anchoring.
    RectTransform& a = Element("A", &row.Owner(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {100, 40});
    RectTransform& b = Element("B", &row.Owner(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {50, 60});
    Frame();
    // The children and their gap take 100 + 10 + 50 = 160 of the 380 units inside the padding, so
    // A starts at 10 + 220 / 2 = 120. Each is centred in height on its own: 10 + (80 - 40) / 2 =
    // 30 for A and 20 for B.
    ExpectRect(a.ScreenRect(), {120, 30, 100, 40});
    ExpectRect(b.ScreenRect(), {230, 20, 50, 60});
    // The group drives the children's fields: laying out again moves nothing.
    std::uint64_t laidOut = ui->RebuildCount();
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut);
    ExpectRect(a.ScreenRect(), {120, 30, 100, 40});
}

TEST_F(LayoutGroups, FittedColumnGrowsWithItsEntriesFromTheTop)
{
    // A log under the canvas's top-left corner, as tall as its entries ask.
    RectTransform& log = Element("Log", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 0});
    auto* group = log.Owner().AddComponent<VerticalLayoutGroup>();
    group->paddingTop = group->paddingBottom = 10;
    group->spacing = 4;
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    log.Owner().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto entry = [&](const char* name, float height) -> RectTransform& {
        RectTransform& e = Element(name, &log.Owner());
        e.Owner().AddComponent<LayoutElement>()->preferredHeight = height;
        return e;
    };
    entry("First", 30);
    RectTransform& second = entry("Second", 45);
    Frame();
    // The height is 10 + 30 + 4 + 45 + 10 = 99. The pivot is at the top, so growth goes downwards
    // and the second entry's bottom is 10 + 30 + 4 + 45 = 89 below the canvas top.
    ExpectRect(log.ScreenRect(), {0, 1080 - 99, 500, 99});
    ExpectRect(second.ScreenRect(), {0, 1080 - 89, 500, 45});

    RectTransform& third = entry("Third", 20);
    Frame();
    // One more gap and entry add 4 + 20 = 24. The entries above stay where they were.
    ExpectRect(log.ScreenRect(), {0, 1080 - 123, 500, 123});
    ExpectRect(third.ScreenRect(), {0, 1080 - 113, 500, 20});

    ui->SetScreenSize({960, 540});
    Frame();
    ExpectRect(log.ScreenRect(), {0, 540 - 61.5f, 250, 61.5f});
}

TEST_F(LayoutGroups, CrowdedRowShrinksControlledChildrenTowardTheirLeastSizes)
{
    RectTransform& row = Element("Row", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50});
    auto* group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 20;
    group->childControlWidth = true;
    auto child = [&](const char* name, float least, float preferred) -> RectTransform& {
        RectTransform& r = Element(name, &row.Owner());
        auto* e = r.Owner().AddComponent<LayoutElement>();
        e->minWidth = least;
        e->preferredWidth = preferred;
        return r;
    };
    RectTransform& a = child("A", 50, 250);
    RectTransform& b = child("B", 30, 130);
    struct Case {
        float width;
        float a, b;
    };
    // 20 spacing; least 80 and preferred 380 in all.
    const Case cases[] = {
        {400, 250, 130}, // room for both preferred sizes (and 0 left over to share: expand adds nothing)
        {250, 150, 80},  // halfway: 230 of room between 80 and 380
        {60, 50, 30},    // less than the least: they keep their least and overflow
    };
    group->childForceExpandWidth = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        row.sizeDelta.x = c.width;
        Frame();
        EXPECT_NEAR(a.LocalSize().x, c.a, 0.01f);
        EXPECT_NEAR(b.LocalSize().x, c.b, 0.01f);
        // B starts one spacing after A's real width, even when the row overflows.
        EXPECT_NEAR(b.ScreenRect().x, c.a + 20, 0.01f);
    }
}

} // namespace
} // namespace pandal::test
