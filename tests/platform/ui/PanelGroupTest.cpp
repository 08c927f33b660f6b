/*
 * Checks how panel groups and rectangle masks combine down a chain of nested objects. Each test
 * builds its objects under the fixture, sets fields on the groups or masks, runs a frame, and then
 * reads a nested object's entry from the UI system. Panel state is also asked for straight from
 * the object through PanelState, and both routes must agree. The frame has to follow the field
 * changes, because the entries are read for what that frame worked out.
 */
#include "UiFixture.h"

#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"

namespace pandal::test {
namespace {

using PanelGroups = UiFixture;

TEST_F(PanelGroups, NestedGroupsMultiplyAlphaAndAgreeOnInputSwitches)
{
    RectTransform& outer = Element("Outer", nullptr);
    RectTransform& inner = Element("Inner", &outer.Owner());
    RectTransform& leaf = Element("Leaf", &inner.Owner());
    auto* outerGroup = outer.Owner().AddComponent<PanelGroup>();
    auto* innerGroup = inner.Owner().AddComponent<PanelGroup>();

    struct Setting {
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
    };
    struct Case {
        const char* name;
        Setting outer, inner;
        bool innerEnabled;
        PanelState leaf;
    };
    auto group = [](float alpha, bool interactable, bool blocks, bool ignoreParents = false) {
        return Setting{alpha, interactable, blocks, ignoreParents};
    };
    // When the inner group ignores its parents only its own values count, so outer 0.2 and inner
    // 0.5 give 0.5 rather than 0.1. Alphas 3 and -1 would multiply to -3, yet the leaf must report
    // 0. That last row also keeps blocksRaycasts true at alpha 0: fading alone does not stop a
    // panel blocking, and the hidden panel row gets its false from the outer group's own flag.
    Case cases[] = {
        {"both open", group(1, true, true), group(1, true, true), true, {1.0f, true, true}},
        {"alphas multiply", group(0.5f, true, true), group(0.5f, true, true), true, {0.25f, true, true}},
        {"outer not interactable", group(1, false, true), group(1, true, true), true, {1.0f, false, true}},
        {"inner not blocking", group(1, true, true), group(0.8f, true, false), true, {0.8f, true, false}},
        {"hidden panel", group(0, true, false), group(1, true, true), true, {0.0f, true, false}},
        {"inner ignores outer", group(0.2f, false, false), group(0.5f, true, true, true), true, {0.5f, true, true}},
        {"inner ignores a faded outer", group(0, true, false), group(1, true, true, true), true, {1.0f, true, true}},
        {"inner ignores outer and forbids", group(1, true, true), group(1, false, true, true), true, {1.0f, false, true}},
        {"disabled inner group counts for nothing", group(0.5f, true, true), group(0, false, false), false,
         {0.5f, true, true}},
        {"alpha outside 0..1 is brought in", group(3, true, true), group(-1, true, true), true, {0.0f, true, true}},
    };
    // The rows share the same two groups, so all four fields are written each time; one left out
    // would carry over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [target, source] : {std::pair{outerGroup, &c.outer}, std::pair{innerGroup, &c.inner}}) {
            target->alpha = source->alpha;
            target->interactable = source->interactable;
            target->blocksRaycasts = source->blocksRaycasts;
            target->ignoreParentGroups = source->ignoreParentGroups;
        }
        // Written for every row, so that the group switched off in one row is back on for the
        // next.
        innerGroup->SetEnabled(c.innerEnabled);
        Frame();
        const UiElement* element = ui->ElementOf(leaf.Owner());
        // An assert, because the pointer is dereferenced just below.
        ASSERT_NE(element, nullptr) << "a faded panel's objects stay active and listed";
        for (const PanelState& state : {element->panel, PanelState::Of(leaf.Owner())}) {
            EXPECT_FLOAT_EQ(state.alpha, c.leaf.alpha);
            EXPECT_EQ(state.interactable, c.leaf.interactable);
            EXPECT_EQ(state.blocksRaycasts, c.leaf.blocksRaycasts);
        }
        EXPECT_EQ(PanelState::Interactable(leaf.Owner()), c.leaf.interactable);
        // Shows depends on alpha alone: the row at 0.8 that does not block still shows, while both
        // rows at 0 do not.
        EXPECT_EQ(PanelState::Shows(leaf.Owner()), c.leaf.alpha > 0.0f);
    }
}

TEST_F(PanelGroups, GroupsOnAndAboveTheCanvasCountOnce)
{
    SceneObject& holder = scene->CreateObject("Holder");
    holder.AddComponent<PanelGroup>()->alpha = 0.5f;
    SceneObject& root = scene->CreateObject("Overlay", &holder);
    root.AddComponent<Canvas>();
    root.AddComponent<PanelGroup>()->alpha = 0.5f;
    RectTransform& leaf = Element("Leaf", &root);
    Frame();
    // 0.5 from the holder above the canvas times 0.5 from the group on the canvas object. Applying
    // the canvas's own group twice would give 0.125.
    EXPECT_FLOAT_EQ(ui->ElementOf(leaf.Owner())->panel.alpha, 0.25f);
    EXPECT_FLOAT_EQ(PanelState::Of(leaf.Owner()).alpha, 0.25f);
}

TEST_F(PanelGroups, RectMaskClipsEverythingBeneathIt)
{
    RectTransform& viewport = Element("Viewport", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    viewport.Owner().AddComponent<RectMask>();
    // Hangs from the viewport's top edge at y 200 and reaches 400 units down to -200, so it
    // overflows the mask.
    RectTransform& content = Element("Content", &viewport.Owner(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 400});
    RectTransform& inner = Element("InnerMask", &content.Owner(), {0, 1}, {0, 1}, {0, 1}, {150, 0}, {100, 100});
    inner.Owner().AddComponent<RectMask>();
    RectTransform& deep = Element("Deep", &inner.Owner());
    Frame();
    // A mask does not clip its own element; clipping starts with its children.
    EXPECT_FALSE(ui->ElementOf(viewport.Owner())->clipped);
    const UiElement* c = ui->ElementOf(content.Owner());
    ASSERT_TRUE(c->clipped);
    ExpectRect(c->clip, {100, 100, 200, 100});
    // Nested masks clip to their overlap.
    const UiElement* d = ui->ElementOf(deep.Owner());
    ASSERT_TRUE(d->clipped);
    // The inner mask spans x 250 to 350 and the viewport ends at 300, which leaves a width of 50.
    ExpectRect(d->clip, {250, 100, 50, 100});
}

} // namespace
} // namespace pandal::test
