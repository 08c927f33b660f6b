/*
 * Checks that the shortcuts of frame-by-frame layout give the same result as doing all the work
 * again. Seeded random changes are made to a UI tree, a frame is run, and its result is compared
 * with a forced full layout of the same canvas, or with the elements a new UiSystem finds in the
 * same scene. A forced layout overwrites the rectangles and glyphs it is compared with, so the
 * frame's result must be copied first. Two further tests follow a single hidden panel through
 * fixed changes, without random draws.
 */
#include "UiFixture.h"

#include <functional>
#include <random>
#include <string>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal::test {
namespace {

// Whatever a frame's layout skips (moves placed again, new texts only
// placed), it must end where a full layout of the canvas ends.
class IncrementalLayout : public UiFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // The test parameter is the seed, so a failing run can be repeated with the same standard
    // library. Adding or reordering a draw anywhere changes all that follow it.
    std::mt19937 random{GetParam()};
    // Raw pointers to what the scene owns. Snapshots are matched to this list by index, so an
    // entry may go only together with its object, and not between two snapshots being compared.
    std::vector<RectTransform*> rects;
    std::vector<Text*> texts;

    float Pick(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool Coin() { return std::bernoulli_distribution(0.5)(random); }
    // Gives 0 to n - 1, so Index(3) is 0, 1 or 2. n must be at least 1: for 0 the unsigned n - 1
    // would wrap round to a huge bound.
    std::size_t Index(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

    // Makes three columns of four rows, each row with an icon and a label, plus a clock: 3 + 12 *
    // 3 + 1 = 40 rectangles and 13 texts. Coins decide which groups control their children and
    // which objects fit their content, so each seed tries another mix of layout rules.
    void Build()
    {
        for (int p = 0; p < 3; ++p) {
            // The lower anchors stay at or below 0.3 and the upper ones at or above 0.6, so they
            // never cross and a panel spans at least 0.3 of its parent each way before its size is
            // adjusted.
            RectTransform& panel = Element(("Panel" + std::to_string(p)).c_str(), nullptr, {Pick(0, 0.3f), Pick(0, 0.3f)},
                                           {Pick(0.6f, 1), Pick(0.6f, 1)}, {Pick(0, 1), Pick(0, 1)}, {Pick(-50, 50), 0},
                                           {Pick(-40, 40), Pick(-40, 40)});
            rects.push_back(&panel);
            auto* column = panel.Owner().AddComponent<VerticalLayoutGroup>();
            column->spacing = Pick(0, 12);
            column->paddingTop = 7;
            column->childControlWidth = Coin();
            column->childControlHeight = Coin();
            column->childForceExpandHeight = Coin();
            column->childAlignment = static_cast<TextAnchor>(Index(9));
            if (Coin())
                panel.Owner().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
            for (int r = 0; r < 4; ++r) {
                RectTransform& row = Element("Row", &panel.Owner(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {Pick(100, 400), Pick(30, 90)});
                rects.push_back(&row);
                auto* line = row.Owner().AddComponent<HorizontalLayoutGroup>();
                line->childControlWidth = Coin();
                line->childControlHeight = Coin();
                line->childForceExpandWidth = Coin();
                line->spacing = 4;
                RectTransform& icon = Element("Icon", &row.Owner(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {40, 40});
                icon.Owner().AddComponent<Image>();
                rects.push_back(&icon);
                RectTransform& label = Element("Label", &row.Owner(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {Pick(80, 200), 40});
                auto* text = label.Owner().AddComponent<Text>();
                text->text = "Dhunuchi naach " + std::to_string(r);
                text->fontSize = 18;
                text->alignment = static_cast<TextAnchor>(Index(9));
                if (Coin())
                    label.Owner().AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
                rects.push_back(&label);
                texts.push_back(text);
            }
        }
        // A label in a plain rectangle: its texts go the quick way.
        RectTransform& clock = Element("Clock", nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 60});
        auto* text = clock.Owner().AddComponent<Text>();
        text->text = "09:00";
        rects.push_back(&clock);
        texts.push_back(text);
    }

    // Makes one random change. Index(7) gives 0 to 6 and only 5 falls to the default, so a text
    // changes about one time in seven. The rectangle is drawn even when the case does not use it.
    void Mutate()
    {
        RectTransform& r = *rects[Index(rects.size())];
        switch (Index(7)) {
        // Half of the time the screen goes back to 1920 by 1080, so returning to a known size is
        // tried as well as going to a new one.
        case 6: ui->SetScreenSize(Coin() ? Vec2{Pick(800, 2800), Pick(400, 1400)} : Vec2{1920, 1080}); break;
        case 0: r.anchoredPosition = r.anchoredPosition + Vec2{Pick(-30, 30), Pick(-30, 30)}; break;
        case 1: r.Owner().localScale = {Pick(0.5f, 1.5f), Pick(0.5f, 1.5f)}; break;
        case 2: r.sizeDelta = r.sizeDelta + Vec2{Pick(-20, 20), Pick(-20, 20)}; break;
        case 3: r.pivot = {Pick(0, 1), Pick(0, 1)}; break;
        case 4: r.Owner().SetActive(!r.Owner().IsActiveSelf()); break;
        default: {
            Text& t = *texts[Index(texts.size())];
            // Either a short new text or the old one made longer. Repeated picks keep adding to
            // the same label, which pushes fitted labels and their rows ever wider.
            t.SetText(Coin() ? "€ " + std::to_string(Index(100000)) : t.text + " Sindoor khela");
        }
        }
    }

    struct Snapshot {
        std::vector<Rect> rects;
        std::vector<Glyph> glyphs;
    };
    Snapshot Take()
    {
        Snapshot s;
        // A hidden object's rectangle is replaced by an empty one, not left out, so that index i
        // still means rects[i] in both snapshots.
        for (RectTransform* r : rects)
            s.rects.push_back(r->Owner().IsActiveInHierarchy() ? r->ScreenRect() : Rect{});
        for (Text* t : texts)
            if (t->Owner().IsActiveInHierarchy())
                s.glyphs.insert(s.glyphs.end(), t->Glyphs().begin(), t->Glyphs().end());
        return s;
    }

    // A failed ASSERT ends only this function, which is why the callers ask HasFailure afterwards.
    // The size checks come first because the loops index both lists with one counter.
    void ExpectSame(const Snapshot& quick, const Snapshot& full, int step)
    {
        ASSERT_EQ(quick.rects.size(), full.rects.size());
        for (std::size_t i = 0; i < full.rects.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << rects[i]->Owner().Path());
            ExpectRect(quick.rects[i], full.rects[i], 1e-3f);
        }
        ASSERT_EQ(quick.glyphs.size(), full.glyphs.size()) << "step " << step;
        for (std::size_t i = 0; i < full.glyphs.size(); ++i) {
            ASSERT_NEAR(quick.glyphs[i].x, full.glyphs[i].x, 1e-3f) << "step " << step;
            ASSERT_NEAR(quick.glyphs[i].y, full.glyphs[i].y, 1e-3f) << "step " << step;
            // Positions may differ by rounding, but a glyph's size must be exactly equal.
            ASSERT_EQ(quick.glyphs[i].size, full.glyphs[i].size) << "step " << step;
        }
    }
};

TEST_P(IncrementalLayout, EndsWhereAFullLayoutEnds)
{
    Build();
    Frame();
    for (int step = 0; step < 300; ++step) {
        Mutate();
        // Steps 0, 7, 14 and so on make two changes before the frame, so that it also has to
        // combine changes, possibly on the same object.
        if (step % 7 == 0)
            Mutate();
        Frame();
        Snapshot quick = Take();
        // Apart from giving the result to compare with, this leaves the canvas fully laid out, so
        // each step starts clean and a difference belongs to that step's changes.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        Snapshot full = Take();
        ExpectSame(quick, full, step);
        if (HasFailure())
            return;
    }
}

// A hidden panel (faded out, not blocking) is not laid out while nothing shown
// reads it; what changed meanwhile is laid out by the frame it shows in.
TEST_P(IncrementalLayout, HiddenPanelsCatchUpWhenShown)
{
    Build();
    std::vector<PanelGroup*> groups;
    for (RectTransform* r : rects)
        if (Index(3) == 0)
            groups.push_back(r->Owner().AddComponent<PanelGroup>());
    // The first panel gets a group whatever the draws above gave, so groups is never empty and
    // picking from it below is valid.
    groups.push_back(rects[0]->Owner().AddComponent<PanelGroup>());
    // What a player can see or touch, and so must be laid out now.
    auto shown = [&] {
        Snapshot s;
        for (RectTransform* r : rects) {
            const UiElement* e = ui->ElementOf(r->Owner());
            // A faded panel that still blocks touches needs its rectangle right, but nobody can
            // read its texts, so glyphs are asked for only when alpha is above zero. Objects
            // without an element count as an empty rectangle.
            s.rects.push_back(e && (e->panel.alpha > 0.0f || e->panel.blocksRaycasts) ? r->ScreenRect() : Rect{});
            if (e && e->text && e->panel.alpha > 0.0f)
                s.glyphs.insert(s.glyphs.end(), e->text->Glyphs().begin(), e->text->Glyphs().end());
        }
        return s;
    };
    Frame();
    for (int step = 0; step < 300; ++step) {
        Mutate();
        PanelGroup& g = *groups[Index(groups.size())];
        g.alpha = Coin() ? 0.0f : 1.0f;
        // A visible panel blocks here without exception; a faded one does so one time in four.
        // That covers the state where a panel cannot be seen and must still be laid out.
        g.blocksRaycasts = g.alpha > 0.0f || Index(4) == 0;
        Frame();
        // Checked now and then, so changes gather in hidden panels between full layouts.
        if (step % 10 != 9)
            continue;
        Snapshot quick = shown();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        Snapshot full = shown();
        ExpectSame(quick, full, step);
        if (HasFailure())
            return;
    }
}

using HiddenPanel = UiFixture;

TEST_F(HiddenPanel, ItsNewLabelWaitsForItToShow)
{
    RectTransform& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
    auto* group = panel.Owner().AddComponent<PanelGroup>();
    RectTransform& box = Element("Label", &panel.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto* label = box.Owner().AddComponent<Text>();
    label->text = "Pushpanjali";
    label->fontSize = 24;
    Frame();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    Frame();
    // Copied by value, since the label's own glyphs will be replaced once it is laid out again.
    const std::vector<Glyph> before = label->Glyphs();
    ASSERT_FALSE(before.empty());
    label->SetText("Pushpanjali at nine");
    Frame();
    // The new text has 19 characters against 11, so an equal glyph count shows that the hidden
    // label was not laid out for it.
    EXPECT_EQ(label->Glyphs().size(), before.size()) << "nothing shown changed";
    // Only alpha is raised and raycasts stay off: being visible is enough to have the waiting text
    // laid out in the next frame.
    group->alpha = 1.0f;
    Frame();
    const std::vector<Glyph> shown = label->Glyphs();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    ASSERT_EQ(shown.size(), label->Glyphs().size());
    EXPECT_GT(shown.size(), before.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].x, label->Glyphs()[i].x, 1e-3f);
}

// A panel already hidden when the tree was last walked: what changed in it
// meanwhile is laid out by the frame it shows in, as a full layout lays it out.
TEST_F(HiddenPanel, HiddenSinceTheWalkItShowsLaidOut)
{
    // One kind of change to a label in a hidden panel. Each case gets a new panel, so none starts
    // from what another left behind.
    struct Case {
        const char* what;
        std::function<void(RectTransform& box, Text& label)> change;
    };
    const Case cases[] = {
        {"moved", [](RectTransform& box, Text&) { box.anchoredPosition = {40, -25}; }},
        {"resized", [](RectTransform& box, Text&) { box.sizeDelta = {-120, -40}; }},
        {"scaled", [](RectTransform& box, Text&) { box.Owner().localScale = {1.5f, 0.75f}; }},
        {"retexted", [](RectTransform&, Text& label) { label.SetText("Sandhi puja at dawn, then bhog"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
        auto* group = panel.Owner().AddComponent<PanelGroup>();
        // Hidden before its first frame, unlike the panel in the test above, so there is no
        // earlier visible layout to fall back on.
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
        RectTransform& box = Element("Label", &panel.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
        auto* label = box.Owner().AddComponent<Text>();
        label->text = "Pushpanjali";
        label->fontSize = 24;
        // The first of these frames meets the new objects. The second has nothing new, so the
        // change that follows comes when the earlier walk can still be kept.
        Frame();
        Frame();
        c.change(box, *label);
        Frame();
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
        Frame();
        // Rectangle and glyphs are both copied before the forced layout, which works on these same
        // objects and would otherwise be compared with itself.
        const Rect shownRect = box.ScreenRect();
        const std::vector<Glyph> shown = label->Glyphs();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
        ExpectRect(shownRect, box.ScreenRect(), 1e-3f);
        ASSERT_EQ(shown.size(), label->Glyphs().size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i].x, label->Glyphs()[i].x, 1e-3f);
            EXPECT_NEAR(shown[i].y, label->Glyphs()[i].y, 1e-3f);
        }
        panel.Owner().Hide();
    }
}

// Each seed runs both parameterised tests of this fixture, six runs in all. KeptWalk inherits the
// helpers but not these tests, and so has its own seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, IncrementalLayout, ::testing::Values(1u, 7u, 20261223u));

// Frames keep the last walk of the tree while nothing is added, removed, shown,
// hidden, enabled or disabled; whatever happens, the elements must be those a
// fresh walk finds, with the panel state their groups give now.
class KeptWalk : public IncrementalLayout {
protected:
    std::vector<PanelGroup*> groups;
    // Components that may be turned on and off. RectTransform is left out; groups are added before
    // an object's components are gathered, so they are in here too.
    std::vector<Component*> switches;

    void BuildMore()
    {
        Build();
        for (RectTransform* r : rects) {
            if (Coin())
                groups.push_back(r->Owner().AddComponent<PanelGroup>());
            for (const auto& c : r->Owner().Components())
                if (&c->GetType() != &RectTransform::StaticType())
                    switches.push_back(c.get());
        }
        // Groups on plain objects between elements fade what lies below them too.
        SceneObject& plain = scene->CreateObject("Plain", &rects[0]->Owner());
        // This object has no RectTransform, so a walk that looks for groups only on UI elements
        // would miss its fade. It is not in rects, so its group is put into both lists by hand.
        groups.push_back(plain.AddComponent<PanelGroup>());
        switches.push_back(groups.back());
        RectTransform& below = Element("Below", &plain);
        // The mask gives the element below it a clip rectangle, so the clipping compared later has
        // a case to work on. The mask is not in switches and stays enabled.
        below.Owner().AddComponent<RectMask>();
        rects.push_back(&Element("Clipped", &below.Owner()));
    }

    // One of five kinds of change: group state, a component switched, an element added, an element
    // removed, or one of the plain layout changes. Adding and removing alter the tree itself,
    // which a kept walk has to notice.
    void MutateMore()
    {
        switch (Index(5)) {
        case 0: {
            PanelGroup& g = *groups[Index(groups.size())];
            g.alpha = Pick(0, 1);
            g.interactable = Coin();
            g.ignoreParentGroups = Index(4) == 0;
            break;
        }
        case 1: {
            Component& c = *switches[Index(switches.size())];
            c.SetEnabled(!c.IsEnabled());
            break;
        }
        // The parent may be any listed rectangle, an earlier "New" one included, so added elements
        // can form chains and a parent is removable only after its children.
        case 2: rects.push_back(&Element("New", &rects[Index(rects.size())]->Owner())); break;
        case 3:
            if (rects.size() > 20) {
                // Only leaves, so no other list entry dangles.
                for (std::size_t i = rects.size(); i-- > 0;)
                    if (rects[i]->Owner().Children().empty() && rects[i]->Owner().name == "New") {
                        // The object is reached through the list entry, so it is destroyed before
                        // the entry is erased. No group or text is ever put on a "New" element, so
                        // the other lists hold nothing of it. Stopping here avoids going on with
                        // shifted indexes.
                        scene->DestroyNow(rects[i]->Owner());
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
            }
            break;
        default: Mutate();
        }
    }
};

TEST_P(KeptWalk, ElementsAreWhatAFreshWalkFinds)
{
    BuildMore();
    Frame();
    for (int step = 0; step < 300; ++step) {
        MutateMore();
        if (step % 5 == 0)
            Frame(); // a frame with nothing new
        Frame();
        // Has no earlier walk to keep, so it must visit the whole scene. It shares the engine with
        // ui, so both point to the same components and pointers can be compared. It needs the
        // current screen size, which Mutate may have changed.
        UiSystem fresh(engine);
        fresh.SetScreenSize(ui->ScreenSize());
        fresh.UpdateLayout();
        const auto& kept = ui->Elements();
        const auto& walked = fresh.Elements();
        // Must hold before the loop, which reads both lists with one index. The comparison is by
        // position, so the order of the elements has to match too.
        ASSERT_EQ(kept.size(), walked.size()) << "step " << step;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", " << walked[i].rect->Owner().Path());
            EXPECT_EQ(kept[i].rect, walked[i].rect);
            EXPECT_EQ(kept[i].text, walked[i].text);
            EXPECT_EQ(kept[i].image, walked[i].image);
            EXPECT_EQ(kept[i].parent, walked[i].parent);
            EXPECT_EQ(kept[i].depth, walked[i].depth);
            EXPECT_EQ(kept[i].masks, walked[i].masks);
            EXPECT_EQ(kept[i].panel.alpha, walked[i].panel.alpha);
            EXPECT_EQ(kept[i].panel.interactable, walked[i].panel.interactable);
            EXPECT_EQ(kept[i].panel.blocksRaycasts, walked[i].panel.blocksRaycasts);
            EXPECT_EQ(kept[i].clipped, walked[i].clipped);
            if (kept[i].clipped)
                ExpectRect(kept[i].clip, walked[i].clip, 1e-3f);
        }
        if (HasFailure())
            return;
    }
}

// Three runs of 300 steps each, every one on a tree and a series of changes of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, KeptWalk, ::testing::Values(3u, 11u, 20261224u));

} // namespace
} // namespace pandal::test
