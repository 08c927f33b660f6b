/*
 * Checks where rectangles land on the screen and how much layout work it takes to put them there.
 * Tests build elements under the fixture's canvas, change fields, and run a frame or force a
 * rebuild before reading screen rectangles, since a changed field shows up only after one of
 * those. Expected values are in screen pixels with y growing upwards, while element fields are in
 * canvas units, so the canvas scale lies between the two. Several tests also compare RebuildCount
 * before and after a change, to tell changes that need a full layout from those that only need
 * placing again.
 */
#include "UiFixture.h"

#include <limits>
#include <sstream>

#include "platform/driver/ScriptRunner.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutClient.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal::test {
namespace {

using RectLayout = UiFixture;

// Keeps a content rectangle's bottom on its own bottom edge, as a scroll view at position 0 does.
class PinToBottom : public Component, public LayoutClient {
public:
    // Has to be set before the first layout, because AfterLayout uses it without a null check.
    RectTransform* content = nullptr;
    void AfterLayout(RectTransform& self) override
    {
        // Works for content whose anchor and pivot are on the top edge: raising it by its overflow
        // brings its bottom level with the view's. Content 300 high in a view of 200 moves up by
        // 100, and at 450 it moves up by 250.
        content->anchoredPosition.y = content->LocalSize().y - self.LocalSize().y;
        // Asking for a layout from inside one must not pull the lists away from under it.
        GetEngine()->GetSystem<UiSystem>()->UpdateLayout();
    }
};

// One layout of the same canvas on three screens: the reference size, a
// smaller phone of the same shape, and a taller shape matched on height.
TEST_F(RectLayout, AnchorsPivotAndSizeScaleWithTheScreen)
{
    RectTransform& centred = Element("Centred", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100});
    // Anchors stretched across the width make sizeDelta.x an amount added to the parent's width:
    // 1920 - 40 = 1880, centred by the pivot so that it starts at x 20.
    RectTransform& topBar = Element("TopBar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 80});
    RectTransform& corner = Element("Corner", nullptr, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
    // Stretches with the bar's height: 80 - 20 = 60, centred at y 1010. Its left edge is the bar's
    // 20 plus its own 20, which gives 40.
    RectTransform& inBar = Element("InBar", &topBar.Owner(), {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {60, -20});

    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Rect centred, topBar, corner, inBar;
    };
    const Case cases[] = {
        {{1920, 1080}, 0, 1.0f, {960, 440, 200, 100}, {20, 1000, 1880, 80}, {1860, 10, 50, 50}, {40, 1010, 60, 60}},
        {{960, 540}, 0, 0.5f, {480, 220, 100, 50}, {10, 500, 940, 40}, {930, 5, 25, 25}, {20, 505, 30, 30}},
        // 1080x1080 matched on height keeps scale 1: the canvas is 1080 units wide.
        {{1080, 1080}, 1, 1.0f, {540, 440, 200, 100}, {20, 1000, 1040, 80}, {1020, 10, 50, 50}, {40, 1010, 60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        ui->SetScreenSize(c.screen);
        // Taken from the row every time, since the last row is matched on height and the others on
        // width.
        canvas->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        ExpectRect(centred.ScreenRect(), c.centred);
        ExpectRect(topBar.ScreenRect(), c.topBar);
        ExpectRect(corner.ScreenRect(), c.corner);
        ExpectRect(inBar.ScreenRect(), c.inBar);
    }
}

TEST_F(RectLayout, MatchBlendsWidthAndHeightInLogSpace)
{
    // Twice as wide and half as tall as the reference: halfway in log space is scale 1.
    canvas->matchWidthOrHeight = 0.5f;
    // The width ratio is 3840 / 1920 = 2 and the height ratio 540 / 1080 = 0.5. Their base 2
    // logarithms, 1 and -1, average to 0, which is scale 1; a plain average would give 1.25.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({3840, 540}), 1.0f);
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor({3840, 540}), 2.0f);
    // A screen with no width gives scale 1, not 0, so nothing is scaled away or divided by zero.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({0, 540}), 1.0f);
    // NaN behaves like a match of 0, giving the width ratio of 2.
    canvas->matchWidthOrHeight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(canvas->ScaleFor({3840, 540}), 2.0f);
    // A match above 1 is held at 1, giving the height ratio of 0.5.
    canvas->matchWidthOrHeight = 7.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFor({3840, 540}), 0.5f);
}

TEST_F(RectLayout, FitInsideKeepsTheWholeReferenceAreaOnTheScreen)
{
    canvas->fitInside = true;
    // A wide phone is held by its height, a 4:3 tablet by its width.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({1688, 780}), 780.0f / 1080.0f);
    // The smaller ratio wins: 1024 / 1920 is about 0.53 and 768 / 1080 about 0.71. Taking the
    // larger would push part of the reference area off the sides.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({1024, 768}), 1024.0f / 1920.0f);
    EXPECT_FLOAT_EQ(canvas->ScaleFor({0, 768}), 1.0f);
}

TEST_F(RectLayout, ObjectScaleGrowsTheRectangleAboutItsPivotAndItsChildren)
{
    RectTransform& box = Element("Box", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 100});
    RectTransform& child = Element("Child", &box.Owner(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    box.Owner().localScale = {2, 2};
    Frame();
    // The pivot stays at (200, 200) while the size doubles to 200, so the lower left corner moves
    // from 150 to 100.
    ExpectRect(box.ScreenRect(), {100, 100, 200, 200});
    // The parent's scale applies to the child's offset as well as its size: 100 + 10 * 2 = 120,
    // and 20 * 2 = 40.
    ExpectRect(child.ScreenRect(), {120, 120, 40, 40});
}

TEST_F(RectLayout, RecomputesOnlyWhenSomethingChanges)
{
    RectTransform& box = Element("Box", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100});
    Frame();
    // Baseline for the counts below, taken after the first layout so that building the box is not
    // included.
    std::uint64_t laidOut = ui->RebuildCount();
    Frame();
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut) << "nothing changed, nothing laid out";

    box.sizeDelta = {120, 100};
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut + 1);
    ExpectRect(box.ScreenRect(), {10, 10, 120, 100});
    box.sizeDelta = {100, 100};
    // Changed together with the size before a single frame, so the two edits cost one rebuild.
    box.anchoredPosition = {30, 40};
    Frame();
    ExpectRect(box.ScreenRect(), {30, 40, 100, 100});

    // Hiding and showing changes the tree the canvas draws.
    RectTransform& other = Element("Other", nullptr);
    Frame();
    other.Owner().Hide();
    Frame();
    // A hidden object has no entry at all, so ElementOf gives null until it is shown again.
    EXPECT_EQ(ui->ElementOf(other.Owner()), nullptr);
    other.Owner().Show();
    Frame();
    EXPECT_NE(ui->ElementOf(other.Owner()), nullptr);
    // One each for the wider box, the box set back and moved, the added element, the hide and the
    // show.
    EXPECT_EQ(ui->RebuildCount(), laidOut + 5);

    ui->SetScreenSize({960, 540});
    Frame();
    ExpectRect(box.ScreenRect(), {15, 20, 50, 50});
}

TEST_F(RectLayout, PulsingScaleIsPlacedWithoutALayoutPass)
{
    // The pivot sits at (1910, 1070), 10 in from the top right corner. At scale 1.5 the size
    // becomes 300 by 120, so the left edge is 1910 - 300 = 1610 and the bottom 1070 - 120 = 950.
    RectTransform& score = Element("Score", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80});
    RectTransform& digits = Element("Digits", &score.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Frame();
    std::uint64_t laidOut = ui->RebuildCount();
    struct Case {
        Vec2 scale;
        Rect score, digits;
    };
    const Case cases[] = {
        {{1.5f, 1.5f}, {1610, 950, 300, 120}, {1610, 950, 300, 120}},
        {{1, 1}, {1710, 990, 200, 80}, {1710, 990, 200, 80}},
    };
    for (const Case& c : cases) {
        score.Owner().localScale = c.scale;
        Frame();
        ExpectRect(score.ScreenRect(), c.score);
        ExpectRect(digits.ScreenRect(), c.digits);
    }
    // Both scale changes moved the parent and its stretched child without adding to the count.
    EXPECT_EQ(ui->RebuildCount(), laidOut);
}

TEST_F(RectLayout, ForceRebuildLaysOutASubtreeAtOnce)
{
    RectTransform& box = Element("Box", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform& child = Element("Child", &box.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    Frame();
    box.sizeDelta = {300, 50};
    // No frame runs between the size change and the check, so this call alone has to carry the new
    // size down to the stretched child.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRect(child.ScreenRect(), {0, 0, 300, 50});
}

TEST_F(RectLayout, LayoutClientsPlaceContentOnceItsSizeIsKnown)
{
    RectTransform& view = Element("View", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 200});
    RectTransform& content = Element("Content", &view.Owner(), {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* group = content.Owner().AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    // The fitter takes its height from the group's preferred height, which sums the entries: 2 *
    // 150 = 300. The content's own sizeDelta starts at 0.
    content.Owner().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    view.Owner().AddComponent<PinToBottom>()->content = &content;
    auto entry = [&](const char* name) {
        Element(name, &content.Owner()).Owner().AddComponent<LayoutElement>()->preferredHeight = 150;
    };
    entry("One");
    entry("Two");
    Frame();
    // The bottom at 0 is the client's work. Without the pin, content 300 high would hang from the
    // view's top at 200 and end at -100.
    ExpectRect(content.ScreenRect(), {0, 0, 300, 300});
    // An entry added and laid out at once: the content is already pinned again.
    entry("Three");
    // One call has to size the content to 450, run the client, and place the content where the
    // client put it. The frame after it must then change nothing.
    LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    ExpectRect(content.ScreenRect(), {0, 0, 300, 450});
    Frame();
    ExpectRect(content.ScreenRect(), {0, 0, 300, 450});
    std::uint64_t laidOut = ui->RebuildCount();
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut) << "what the client set is remembered as laid out";
}

TEST_F(RectLayout, MovedContentIsPlacedAgainAsAFullLayoutWouldPlaceIt)
{
    RectTransform& view = Element("View", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200});
    RectTransform& content = Element("Content", &view.Owner(), {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 600});
    auto* group = content.Owner().AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    RectTransform& row = Element("Row", &content.Owner());
    row.Owner().AddComponent<LayoutElement>()->preferredHeight = 80;
    auto* label = row.Owner().AddComponent<Text>();
    label->text = "Kumartuli";
    // Half the reference size, so units and pixels differ by a factor of 2 and a move applied
    // without the scale would show.
    ui->SetScreenSize({960, 540});
    Frame();
    std::uint64_t laidOut = ui->RebuildCount();

    content.anchoredPosition.y = 150; // scrolled up by 150 units
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut) << "a move needs no sizing pass";
    Rect movedRow = row.ScreenRect();
    std::vector<Glyph> movedGlyphs = label->Glyphs();
    // The view's top is at 50 + 100 = 150 pixels, the row is 80 units or 40 pixels high, and the
    // scroll of 150 units adds 75, so the row's bottom is at 185.
    ExpectRect(movedRow, {50, 50 + 100 - 40 + 75, 50, 40});

    // Lays the whole canvas out from its root, to compare the cheap move with a full pass. The
    // glyphs are compared too, because they hold positions of their own that must follow the row.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    ExpectRect(row.ScreenRect(), movedRow);
    ASSERT_EQ(label->Glyphs().size(), movedGlyphs.size());
    for (std::size_t i = 0; i < movedGlyphs.size(); ++i) {
        EXPECT_FLOAT_EQ(label->Glyphs()[i].x, movedGlyphs[i].x);
        EXPECT_FLOAT_EQ(label->Glyphs()[i].y, movedGlyphs[i].y);
    }

    // A row that its group places goes back where the group puts it.
    row.anchoredPosition.x = 77;
    Frame();
    ExpectRect(row.ScreenRect(), movedRow);
}

TEST_F(RectLayout, ScriptScreenStepLaysOutForAnotherScreen)
{
    // Sits against the top right corner, so its position shows the screen size and its own size
    // shows the scale.
    RectTransform& corner = Element("Corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    ScriptRunner runner(engine);
    struct Case {
        const char* line;
        bool ok;
        Rect corner;
    };
    // The refused lines expect the rectangle of the row before them, so the order of the rows
    // matters. At 2400 by 1080 the scale is 2400 / 1920 = 1.25, which gives a size of 125 and a
    // left edge at 2400 - 125 = 2275.
    const Case cases[] = {
        {"screen 960 540", true, {910, 490, 50, 50}},
        {"screen 2400 1080", true, {2275, 955, 125, 125}},
        {"screen 0 540", false, {2275, 955, 125, 125}},
        {"screen wide", false, {2275, 955, 125, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_EQ(runner.RunLine(c.line, error), c.ok) << error;
        // Read without a call to Frame, so running the line must itself bring the layout up to
        // date.
        ExpectRect(corner.ScreenRect(), c.corner);
    }
}

TEST_F(RectLayout, ElementsComeInDrawOrderAcrossCanvases)
{
    SceneObject& overlayRoot = scene->CreateObject("Overlay");
    auto* overlay = overlayRoot.AddComponent<Canvas>();
    // Puts this canvas after the fixture's in the list, and its elements after all of that
    // canvas's elements.
    overlay->sortingOrder = 5;
    RectTransform& popup = Element("Popup", &overlayRoot);
    RectTransform& back = Element("Back", nullptr);
    RectTransform& front = Element("Front", nullptr);
    RectTransform& frontChild = Element("FrontChild", &front.Owner());
    Frame();

    ASSERT_EQ(ui->Canvases().size(), 2u);
    EXPECT_EQ(ui->Canvases()[0], canvas);
    EXPECT_EQ(ui->Canvases()[1], overlay);
    std::vector<const RectTransform*> order;
    for (const UiElement& e : ui->Elements())
        order.push_back(e.rect);
    // Depth first within a canvas: a parent, then its children in the order they were created. The
    // overlay object is given no RectTransform here and has no entry of its own.
    std::vector<const RectTransform*> expected{canvas->GetComponent<RectTransform>(), &back, &front, &frontChild, &popup};
    EXPECT_EQ(order, expected);
    // The parent is an index into the element list: canvas 0, Back 1, Front 2.
    EXPECT_EQ(ui->ElementOf(frontChild.Owner())->parent, 2);
}

} // namespace
} // namespace pandal::test
