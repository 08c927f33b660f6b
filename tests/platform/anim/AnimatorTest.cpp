// Animation states asked for by name, and the sprite frames their clips show.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "platform/AssetDatabase.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/TypeInfo.h"
#include "platform/ui/RectTransform.h"

namespace pandal {
namespace {

// One object, Hero, with three states matched to three clips by position. The constructor steps no
// frame, so a test can still change the default state or the lists before the animator starts.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
    {
        // The order counts, since MakeClip picks sprites by index: 0 is idle, 1 to 4 are the walk
        // and 5 to 7 the wave.
        for (const char* id : {"idle", "walk0", "walk1", "walk2", "walk3", "wave0", "wave1", "wave2"})
            sprites.push_back(&world.MakeSprite(id));
        idle = MakeClip("idle-clip", {0}, true);
        walk = MakeClip("walk-clip", {1, 2, 3, 4}, true);
        wave = MakeClip("wave-clip", {5, 6, 7}, false);
        SceneObject& hero = world.scene->CreateObject("Hero");
        drawable = hero.AddComponent<TestDrawable>();
        animator = hero.AddComponent<Animator>();
        animator->states = {"Idle", "Walk", "Wave"};
        animator->clips = {idle, walk, wave};
    }

    // Builds a clip from indices into sprites, which must be filled first. The frame rate stays at
    // the clip's default, and the step counts in the tests depend on it. The asset database owns
    // the clip; the returned pointer only refers to it.
    SpriteClip* MakeClip(const char* id, std::vector<int> frames, bool loop)
    {
        auto clip = std::make_unique<SpriteClip>();
        clip->id = id;
        for (int f : frames)
            clip->frames.emplace_back(sprites[static_cast<size_t>(f)]);
        clip->loop = loop;
        return static_cast<SpriteClip*>(world.engine.Assets().Add(std::move(clip)));
    }
    // A missing sprite gives "none", so a comparison fails with a readable name instead of a null
    // access.
    std::string Shown() const
    {
        const Sprite* s = drawable->sprite.Get();
        return s ? s->id : "none";
    }

    AnimWorld world;
    std::vector<Sprite*> sprites;
    SpriteClip *idle = nullptr, *walk = nullptr, *wave = nullptr;
    TestDrawable* drawable = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AskingForThePlayingStateDoesNotRestartIt)
{
    world.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the first state is the default";
    animator->Play("Walk");
    EXPECT_EQ(Shown(), "walk0") << "a new state shows its first frame at once";
    // 12 frames a second at 60 steps a second: five steps per sprite frame.
    world.Frames(10);
    EXPECT_EQ(Shown(), "walk2");
    // These five steps make fifteen since Walk began, which is walk3. If each Play restarted the
    // state, the sprite would still be walk0.
    for (int i = 0; i < 5; ++i) {
        animator->Play("Walk"); // as a movement script asks every step
        world.Frames(1);
    }
    EXPECT_EQ(Shown(), "walk3");
    // No frame passes between the two calls, so the switch to Idle has to take effect at once for
    // Walk to count as new again.
    animator->Play("Idle");
    animator->Play("Walk");
    EXPECT_EQ(Shown(), "walk0") << "another state in between does restart it";
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AnimatorTest, FramesFollowTheClipRateAndLooping)
{
    animator->defaultState = "Walk";
    std::vector<std::string> walking, waving;
    world.Frames(1); // start: enters the default state
    // Samples the sprite every five steps, once per sprite frame. The fifth sample lies past the
    // four walk frames and wraps to walk0; the wave has three frames, doesn't loop, and holds
    // wave2.
    for (int step = 0; step < 25; step += 5) {
        walking.push_back(Shown());
        world.Frames(5);
    }
    animator->Play("Wave");
    for (int step = 0; step < 25; step += 5) {
        waving.push_back(Shown());
        world.Frames(5);
    }
    EXPECT_EQ(walking, (std::vector<std::string>{"walk0", "walk1", "walk2", "walk3", "walk0"}));
    EXPECT_EQ(waving, (std::vector<std::string>{"wave0", "wave1", "wave2", "wave2", "wave2"}));
    // The wave lasts 3 x 5 = 15 steps and 25 have passed.
    EXPECT_TRUE(animator->IsStateFinished());

    // At double speed five steps count as ten, two sprite frames on from walk0.
    animator->speed = 2.0f;
    animator->Play("Walk");
    world.Frames(5);
    EXPECT_EQ(Shown(), "walk2");
}

TEST_F(AnimatorTest, UnknownStateLogsTheObjectAndStateAndKeepsTheCurrentOne)
{
    animator->Play("Walk");
    // Moves on to walk1, so that a failed Play that restarted the state would show as walk0.
    world.Frames(5);
    animator->Play("Fly");
    animator->Play("walk"); // names are case-sensitive
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_EQ(Shown(), "walk1");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Animator on Hero: no state 'Fly'",
                                                      "Animator on Hero: no state 'walk'"}));
}

TEST_F(AnimatorTest, StateAskedForBeforeTheFirstFrameWinsOverTheDefault)
{
    animator->defaultState = "Idle";
    // Asked for before the animator has started; its start must not put the default state over it.
    animator->Play("Wave");
    world.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Wave");
}

TEST_F(AnimatorTest, AuthoredFaultsAreLoggedAndHarmless)
{
    // Jump lands at index 3, where clips has no entry.
    animator->states.push_back("Jump"); // one state more than clips
    // The start enters Idle, the first state, and that is where the sprite checked below comes
    // from.
    world.Frames(1);
    animator->Play("Jump");
    world.Frames(3);
    // A state without a clip still becomes the current one. The log is compared whole, so the
    // three frames in Jump must not repeat the message.
    EXPECT_EQ(animator->CurrentState(), "Jump");
    EXPECT_EQ(Shown(), "idle") << "a state without a clip leaves the sprite alone";
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{
                                "Animator on Hero: states and clips differ in length (4 states, 3 clips)",
                                "Animator on Hero: state 'Jump' has no clip"}));
}

// The engine's own drawing components, world and UI, take the frames, the fade and the move.
TEST(AnimationTargets, SpriteRendererAndImageAreDriven)
{
    AnimWorld world;
    auto clip = std::make_unique<SpriteClip>();
    clip->id = "flag";
    clip->frames = {&world.MakeSprite("flag0"), &world.MakeSprite("flag1")};
    // Each sprite lasts half a second, so flag1 appears at 0.5 s.
    clip->frameRate = 2.0f;
    SpriteClip* flag = static_cast<SpriteClip*>(world.engine.Assets().Add(std::move(clip)));
    auto fade = std::make_unique<AnimationClip>();
    // Both curves run for one second. Halfway, at 0.5 s, alpha is 0.5 and the position (4, 2).
    fade->id = "fade";
    fade->alphaTimes = {0.0f, 1.0f};
    fade->alphaKeys = {1.0f, 0.0f};
    fade->positionTimes = {0.0f, 1.0f};
    fade->positionKeys = {{0.0f, 0.0f}, {8.0f, 4.0f}};
    AnimationClip* fadeOut = static_cast<AnimationClip*>(world.engine.Assets().Add(std::move(fade)));

    for (const char* type : {"SpriteRenderer", "Image"}) {
        SCOPED_TRACE(type);
        SceneObject& object = world.scene->CreateObject(type);
        const bool ui = std::string(type) == "Image";
        RectTransform* rect = ui ? object.AddComponent<RectTransform>() : nullptr;
        // Looks the component up by its type name, so the same steps run for both without naming
        // their classes.
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr);
        // The created object comes as an owner of a base type. Releasing it lets the pointer be
        // cast and wrapped again as a Component, which AddComponent then takes over.
        auto* drawing = static_cast<Component*>(object.AddComponent(
            std::unique_ptr<Component>(static_cast<Component*>(info->Create().release()))));
        auto* animator = object.AddComponent<Animator>();
        animator->states = {"Wave"};
        animator->clips = {flag};
        auto* animation = object.AddComponent<ClipAnimation>();
        animation->clip = fadeOut;
        // The clip animation needs this call, while the animator enters its only state by itself
        // on the first frame.
        animation->Play();
        world.frameSeconds = 0.25f;
        // Two steps of 0.25 s reach the halfway point. The second pass also moves the first object
        // on, but that one has been checked by then.
        world.Frames(2);
        // Get hands back an untyped pointer to the field, so each cast must name the field's exact
        // type: Ref<Sprite> here and Color below.
        const Sprite* shown = static_cast<const Ref<Sprite>*>(info->FindField("sprite")->Get(drawing))->Get();
        const Color* color = static_cast<const Color*>(info->FindField("color")->Get(drawing));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->id, "flag1");
        EXPECT_FLOAT_EQ(color->a, 0.5f);
        // A UI element moves by its rectangle; layout would overwrite a local position.
        EXPECT_EQ(object.localPosition, (ui ? Vec2{0.0f, 0.0f} : Vec2{4.0f, 2.0f}));
        if (rect) {
            EXPECT_EQ(rect->anchoredPosition, (Vec2{4.0f, 2.0f}));
        }
    }
    EXPECT_TRUE(Log::Lines().empty());
}

} // namespace
} // namespace pandal
