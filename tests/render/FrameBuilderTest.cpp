// The frame's draw list built from a small scene, without GL: where sprites
// land through a camera, flips and tints, and what the UI's masks and panel
// groups do to the quads beneath them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "platform/world/Sprite.h"
#include "platform/world/SpriteRenderer.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"

namespace pandal::render {
namespace {

// Gives each test an engine with the fixture content, an empty scene and a camera on a 200 by 100
// screen. A test adds sprites or UI elements and calls Frame, which steps the engine and builds
// the draw list. The builder lasts for the whole test, so what it keeps between frames is tested
// too, often against a new FrameBuilder that has nothing to keep.
class FrameBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        engine.AddContentDir(PANDAL_CONTENT_DIR);
        std::vector<LoadError> errors;
        // A fatal failure in SetUp makes gtest skip the test body, which would otherwise use the
        // scene pointer while it is still null.
        ASSERT_TRUE(engine.LoadContent(PANDAL_FIXTURE_CONTENT_DIR, errors));
        scene = &engine.NewEmptyScene("frame");
        SceneObject& eye = scene->CreateObject("Main Camera");
        eye.tag = Camera::mainTag;
        // Off centre on purpose of the numbers: the view spans x from -1 to 3 and y from -1 to 1,
        // so the world's origin lands at pixel (50, 50).
        eye.localPosition = {1, 0};
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographicSize = 1; // 100 pixels high: 50 pixels a unit
        camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
        // Must agree with the size passed to Build in the tests, or layout and drawing would use
        // different screens.
        Renderer::SetScreenSize(engine, 200, 100);
    }

    SpriteRenderer& AddSprite(const char* sprite, Vec2 at, Vec2 scale = {1, 1}, SceneObject* parent = nullptr)
    {
        SceneObject& object = scene->CreateObject(sprite, parent);
        object.localPosition = at;
        object.localScale = scale;
        auto* renderer = object.AddComponent<SpriteRenderer>();
        // The sprite's id also names the object. An id that is not in the content leaves the
        // renderer without a sprite, which one test relies on.
        renderer->sprite = engine.Assets().Find<Sprite>(sprite);
        return *renderer;
    }

    RectTransform& AddElement(SceneObject& parent, const char* name, Vec2 position, Vec2 size)
    {
        auto* rect = scene->CreateObject(name, &parent).AddComponent<RectTransform>();
        // With anchors and pivot all at the parent's lower left corner, the position is simply the
        // element's own lower left corner and sizeDelta its full size.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return *rect;
    }

    const DrawList& Frame()
    {
        // The step comes first so that scripts and layout have run before the builder reads the
        // scene.
        engine.Step(1.0f / 60.0f);
        builder.Build(engine, 200, 100);
        // The list belongs to the builder and is rebuilt by the next call, so read or copy what
        // you need before calling Frame again.
        return builder.List();
    }

    // The builder is declared after the engine and is therefore destroyed before it.
    Engine engine;
    Scene* scene = nullptr;
    FrameBuilder builder;
};

TEST_F(FrameBuilderTest, SpritesLandThroughTheCameraWithPivotScaleFlipAndTint)
{
    SpriteRenderer& red = AddSprite("swatch-red", {1, 0.5f}, {2, 1});
    red.flipX = true;
    red.color = {1, 1, 1, 0.5f};
    const DrawList& list = Frame();
    ASSERT_EQ(list.Vertices().size(), 4u);
    // 2x1 units centred on (1, 0.5); the camera's left edge is at x = -1, its bottom at y = -1.
    const Vertex& bottomLeft = list.Vertices()[0];
    const Vertex& topRight = list.Vertices()[2];
    // The sprite runs from x = 0 to 2 and the view begins at -1, so (0 + 1) * 50 = 50 and (2 + 1)
    // * 50 = 150.
    EXPECT_FLOAT_EQ(bottomLeft.x, 50);
    EXPECT_FLOAT_EQ(bottomLeft.y, 50);
    EXPECT_FLOAT_EQ(topRight.x, 150);
    EXPECT_FLOAT_EQ(topRight.y, 100);
    // Flipping swaps the texture coordinates and leaves the corners where they are; the positions
    // above are those of an unflipped sprite.
    EXPECT_GT(bottomLeft.u, topRight.u); // flipped
    // Alpha is the top byte, and 0.5 * 255 rounds to 128.
    EXPECT_EQ(bottomLeft.rgba >> 24, 128u);
    EXPECT_FLOAT_EQ(builder.ClearColor()[1], 0.5f);
}

TEST_F(FrameBuilderTest, AKeptBuilderDrawsTheWorldAsAFreshOneDoesAfterEachChange)
{
    SceneObject& stall = scene->CreateObject("Stall");
    SpriteRenderer& sign = AddSprite("swatch-red", {0.5f, 0.25f}, {1, 1}, &stall);
    SpriteRenderer& lamp = AddSprite("swatch-blue", {1.5f, -0.5f});
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes add up: each row starts from the scene that the row before left behind. The
    // sprite swaps keep the same objects in the same order, so a builder that noticed only added
    // or removed objects would draw stale pictures.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a sprite swapped where it stands in the order", [&] { sign.sprite = engine.Assets().Find<Sprite>("swatch-green"); }},
        {"the two sprites swapped", [&] {
             // Before this row the sign is green and the lamp blue, so the two trade places.
             lamp.sprite = engine.Assets().Find<Sprite>("swatch-green");
             sign.sprite = engine.Assets().Find<Sprite>("swatch-blue");
         }},
        {"the parent moved", [&] { stall.localPosition = {-0.5f, 0.25f}; }},
        {"the parent scaled", [&] { stall.localScale = {2, -1}; }},
        {"a sprite taken away", [&] { sign.sprite = nullptr; }},
    };
    // Fills the builder's kept state before the first comparison; without it the "nothing" row
    // would compare two first builds.
    Frame();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        const DrawList& kept = Frame();
        FrameBuilder fresh;
        // Built from the same engine with no step in between, so any difference comes from what
        // the kept builder held on to.
        fresh.Build(engine, 200, 100);
        ASSERT_EQ(kept.Vertices().size(), fresh.List().Vertices().size());
        for (std::size_t i = 0; i < kept.Vertices().size(); ++i) {
            const Vertex &x = kept.Vertices()[i], &y = fresh.List().Vertices()[i];
            EXPECT_TRUE(x.x == y.x && x.y == y.y && x.u == y.u && x.v == y.v && x.rgba == y.rgba) << "vertex " << i;
        }
        EXPECT_EQ(kept.Indices(), fresh.List().Indices());
    }
}

TEST_F(FrameBuilderTest, OffScreenSpritesAndMissingSpritesDrawNothing)
{
    // The view ends at x = 3, so this one lies far off to the right. The next stands inside the
    // view and can be hidden only by its lack of a sprite.
    AddSprite("swatch-green", {40, 0});
    AddSprite("no-such-sprite", {0, 0});
    EXPECT_TRUE(Frame().Vertices().empty());
}

TEST_F(FrameBuilderTest, MasksClipAndPanelGroupsFadeWhatLiesBeneath)
{
    SceneObject& root = scene->CreateObject("Canvas");
    // The reference size equals the screen's, so one canvas unit is one pixel and the numbers
    // below can be read as pixels.
    root.AddComponent<Canvas>()->referenceResolution = {200, 100};
    root.AddComponent<RectTransform>();
    RectTransform& viewport = AddElement(root, "Viewport", {10, 10}, {50, 40});
    viewport.Owner().AddComponent<RectMask>();
    viewport.Owner().AddComponent<PanelGroup>()->alpha = 0.25f;
    // Reaches from 100 below the viewport to 160 above its top edge, so the clip checked below can
    // only come from the mask and not from the image's own size.
    RectTransform& content = AddElement(viewport.Owner(), "Content", {0, -100}, {50, 300});
    content.Owner().AddComponent<Image>()->color = {0, 1, 1, 1};
    RectTransform& label = AddElement(root, "Label", {100, 10}, {100, 80});
    // Three bytes in UTF-8 but a single character, so it must come out as one quad, six indices.
    label.Owner().AddComponent<Text>()->text = "€";

    const DrawList& list = Frame();
    ASSERT_EQ(list.Commands().size(), 2u);
    const DrawCommand& clipped = list.Commands()[0];
    EXPECT_EQ(clipped.clip, (ClipRect{10, 10, 50, 40}));
    // The image is opaque itself; the panel group above it brings alpha to 0.25 * 255, rounded to
    // 64.
    EXPECT_EQ(list.Vertices()[0].rgba >> 24, 64u);
    const DrawCommand& text = list.Commands()[1];
    // The label is a sibling of the viewport, so neither the mask nor its clip may carry over to
    // it.
    EXPECT_FALSE(text.clip.Enabled());
    EXPECT_EQ(text.texture, &builder.Atlas().Texture());
    EXPECT_EQ(text.indexCount, 6u);
}

TEST_F(FrameBuilderTest, KeptLabelQuadsFollowEveryChangeToTheLabel)
{
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<Canvas>()->referenceResolution = {200, 100};
    root.AddComponent<RectTransform>();
    auto* group = root.AddComponent<PanelGroup>();
    // Held as pointers because the last change destroys the label and points both at a new one.
    // The changes capture them by reference and so reach whichever label is current.
    RectTransform* rect = &AddElement(root, "Label", {10, 10}, {150, 60});
    Text* text = rect->Owner().AddComponent<Text>();
    text->text = "Kolkata";
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"new words", [&] { text->text = "Bagbazar"; }},
        {"same length", [&] { text->text = "Bagbazaar"; }},
        {"colour", [&] { text->color = {1, 0, 0, 1}; }},
        {"moved", [&] { rect->anchoredPosition = {30, 20}; }},
        {"panel fades", [&] { group->alpha = 0.5f; }},
        {"a new label where the old one was", [&] {
             // The old label must go before rect is overwritten, as rect is the only way to it
             // here. The new one has the same place and size, so quads kept for the old label must
             // not be taken for it.
             scene->DestroyNow(rect->Owner());
             rect = &AddElement(root, "Other", {10, 10}, {150, 60});
             text = rect->Owner().AddComponent<Text>();
             text->text = "Shyambazar";
         }},
    };
    // The kept builder against one that builds everything afresh (its atlas packs
    // differently, so texture coordinates are not compared).
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        engine.Step(1.0f / 60.0f);
        // Both builders draw the same step, the kept one first.
        builder.Build(engine, 200, 100);
        FrameBuilder fresh;
        fresh.Build(engine, 200, 100);
        const auto& kept = builder.List().Vertices();
        const auto& want = fresh.List().Vertices();
        ASSERT_EQ(kept.size(), want.size());
        // Two empty lists would also be equal, so this makes sure that there was text to compare.
        ASSERT_FALSE(want.empty());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_TRUE(kept[i].x == want[i].x && kept[i].y == want[i].y && kept[i].rgba == want[i].rgba) << i;
        EXPECT_EQ(builder.List().Indices(), fresh.List().Indices());
    }
}

TEST_F(FrameBuilderTest, ADrawRightAfterAStepSeesWhatRanAfterTheStepsLayout)
{
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<Canvas>()->referenceResolution = {200, 100};
    root.AddComponent<RectTransform>();
    RectTransform& box = AddElement(root, "Box", {10, 10}, {20, 20});
    auto* image = box.Owner().AddComponent<Image>();
    // Read through at(), which throws on an empty list where plain indexing would be undefined.
    auto leftEdge = [&] { return builder.List().Vertices().at(0).x; };

    engine.Step(1.0f / 60.0f);
    builder.Build(engine, 200, 100, true);
    EXPECT_FLOAT_EQ(leftEdge(), 10);
    // End-of-frame code runs after the step's layout; so does code between a draw and the next.
    image->AtEndOfFrame([&] { box.anchoredPosition = {30, 10}; });
    engine.Step(1.0f / 60.0f);
    builder.Build(engine, 200, 100, true);
    // The callback moved the box after that step had laid it out at 10, so the build itself has to
    // notice and lay out again.
    EXPECT_FLOAT_EQ(leftEdge(), 30);
    engine.Step(1.0f / 60.0f);
    // Draws once with nothing pending, so the move below falls between two draws with no step to
    // pick it up.
    builder.Build(engine, 200, 100, true);
    box.anchoredPosition = {50, 10}; // between two draws of one step: the second lays out again
    builder.Build(engine, 200, 100, true);
    EXPECT_FLOAT_EQ(leftEdge(), 50);
    // Switching an object off counts as a change too: its quad must go without another step.
    box.Owner().SetActive(false);
    builder.Build(engine, 200, 100, true);
    EXPECT_TRUE(builder.List().Vertices().empty());
}

TEST_F(FrameBuilderTest, SlicedImagesKeepTheirCornersWhenTheSpriteHasBorders)
{
    auto panel = std::make_unique<Sprite>();
    panel->id = "panel-test";
    panel->image = "swatch.png";
    // Four pixels wide with a border of one on each side, which leaves two in the middle to
    // stretch.
    panel->rectSize = {4, 1};
    panel->borderLeft = panel->borderRight = 1;
    // Add takes ownership of the sprite, so the raw pointer is what the cases use from here on.
    Sprite* sliceable = static_cast<Sprite*>(engine.Assets().Add(std::move(panel)));
    ASSERT_NE(sliceable, nullptr);
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<Canvas>()->referenceResolution = {200, 100};
    root.AddComponent<RectTransform>();
    struct Case { const char* what; ImageType type; const Sprite* sprite; bool manyQuads; };
    const Case cases[] = {
        {"sliced with borders", ImageType::Sliced, sliceable, true},
        {"simple", ImageType::Simple, sliceable, false},
        {"sliced without borders", ImageType::Sliced, engine.Assets().Find<Sprite>("swatch-red"), false},
    };
    for (const Case& c : cases) {
        RectTransform& rect = AddElement(root, c.what, {10, 10}, {120, 40});
        auto* image = rect.Owner().AddComponent<Image>();
        image->type = c.type;
        // The table holds const pointers while the image's field is not const; nothing here
        // changes the sprite through it.
        image->sprite = const_cast<Sprite*>(c.sprite);
        const DrawList& list = Frame();
        // The slices come from one texture with no clip, so they still fit in a single command.
        ASSERT_EQ(list.Commands().size(), 1u) << c.what;
        // One quad is six indices, so more than six means that the image was cut into pieces.
        EXPECT_EQ(list.Commands()[0].indexCount > 6u, c.manyQuads) << c.what;
        // Removed at once, so that the next case's frame holds its own element and no other.
        scene->DestroyNow(rect.Owner());
    }
}

// A 2x sheet has twice the pixels and twice the pixels per unit: its corners
// must come out as wide as the 1x sheet's.
TEST_F(FrameBuilderTest, SlicedCornersScaleWithTheSpritesPixelsPerUnit)
{
    SceneObject& root = scene->CreateObject("Canvas");
    root.AddComponent<Canvas>()->referenceResolution = {200, 100};
    root.AddComponent<RectTransform>();
    int made = 0;
    auto cornerWidth = [&](float border, float pixelsPerUnit) {
        auto panel = std::make_unique<Sprite>();
        // A fresh number each time keeps the ids distinct, because every call adds another sprite
        // to the same asset database.
        panel->id = "panel-" + std::to_string(made++);
        panel->image = "swatch.png";
        panel->rectSize = {4, 1};
        panel->pixelsPerUnit = pixelsPerUnit;
        panel->borderLeft = panel->borderRight = border;
        auto* sprite = static_cast<Sprite*>(engine.Assets().Add(std::move(panel)));
        RectTransform& rect = AddElement(root, "Panel", {10, 10}, {120, 40});
        auto* image = rect.Owner().AddComponent<Image>();
        image->type = ImageType::Sliced;
        image->sprite = sprite;
        std::vector<float> xs;
        for (const Vertex& v : Frame().Vertices())
            xs.push_back(v.x);
        scene->DestroyNow(rect.Owner());
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        // The distinct x values are the vertical edges from left to right, so the first gap is the
        // left corner's width. For a panel from 10 to 130 cut at its borders they are 10, 10 + w,
        // 130 - w and 130. With fewer than two edges nothing was drawn and the width is 0.
        return xs.size() >= 2 ? xs[1] - xs[0] : 0.0f;
    };
    const float at1x = cornerWidth(1, 100);
    // Without this, three widths of 0 would satisfy both comparisons below.
    EXPECT_GT(at1x, 0.0f);
    // 2 pixels at 200 a unit measure the same as 1 pixel at 100.
    EXPECT_FLOAT_EQ(cornerWidth(2, 200), at1x);
    // Doubling the border alone must double the corner, which shows that the width follows the
    // border and is not fixed.
    EXPECT_FLOAT_EQ(cornerWidth(2, 100), 2 * at1x);
}

} // namespace
} // namespace pandal::render
