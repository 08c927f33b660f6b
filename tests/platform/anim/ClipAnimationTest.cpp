// Keyframed clips on an object: sampled values, looping, stop, faulty curves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "platform/AssetDatabase.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/anim/ClipAnimation.h"

namespace pandal {
namespace {

// One object, Score, with a clip of three curves whose keys lie at different times, so that one
// sample shows whether each curve is read on its own. Nothing plays until a test calls Play, which
// leaves room to change the clip first.
class ClipAnimationTest : public ::testing::Test {
protected:
    ClipAnimationTest()
    {
        // A quarter second is exact in binary, so the steps meet the key times 0.5 and 1 without
        // rounding.
        world.frameSeconds = 0.25f;
        auto made = std::make_unique<AnimationClip>();
        made->id = "pulse";
        made->positionTimes = {0.0f, 1.0f};
        made->positionKeys = {{0.0f, 0.0f}, {10.0f, -4.0f}};
        made->scaleTimes = {0.0f, 0.5f, 1.0f};
        made->scaleKeys = {{1.0f, 1.0f}, {2.0f, 3.0f}, {1.0f, 1.0f}};
        // The alpha curve starts only at 0.5 s, which leaves a stretch before its first key to
        // test.
        made->alphaTimes = {0.5f, 1.0f};
        made->alphaKeys = {1.0f, 0.0f};
        clip = static_cast<AnimationClip*>(world.engine.Assets().Add(std::move(made)));
        SceneObject& score = world.scene->CreateObject("Score");
        drawable = score.AddComponent<TestDrawable>();
        // Three different colour parts, so that a change to more than alpha can be noticed.
        drawable->color = {0.2f, 0.4f, 0.6f, 1.0f};
        animation = score.AddComponent<ClipAnimation>();
        animation->clip = clip;
    }

    // What an observer sees of the animation at one moment: the object's place and size, the
    // drawing's alpha, and whether the clip still runs.
    struct Sample {
        Vec2 position, scale;
        float alpha;
        bool playing;
    };
    Sample Now() const
    {
        const SceneObject& o = animation->Owner();
        return {o.localPosition, o.localScale, drawable->color.a, animation->IsPlaying()};
    }
    // Interpolated floats get a small tolerance; the playing flag has to match exactly.
    static void ExpectNear(const Sample& got, const Sample& want)
    {
        EXPECT_NEAR(got.position.x, want.position.x, 1e-4);
        EXPECT_NEAR(got.position.y, want.position.y, 1e-4);
        EXPECT_NEAR(got.scale.x, want.scale.x, 1e-4);
        EXPECT_NEAR(got.scale.y, want.scale.y, 1e-4);
        EXPECT_NEAR(got.alpha, want.alpha, 1e-4);
        EXPECT_EQ(got.playing, want.playing);
    }

    AnimWorld world;
    AnimationClip* clip = nullptr;
    TestDrawable* drawable = nullptr;
    ClipAnimation* animation = nullptr;
};

TEST_F(ClipAnimationTest, SamplesEveryCurveLinearlyAndStopsAtTheEnd)
{
    // At 0.75 s the position is three quarters of (10, -4), so (7.5, -3). The scale is halfway
    // from (2, 3) back to (1, 1), so (1.5, 2), and alpha is halfway from 1 to 0.
    const Sample expected[] = {
        {{0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f, true},   // 0: alpha held before its first key
        {{2.5f, -1.0f}, {1.5f, 2.0f}, 1.0f, true},  // 0.25
        {{5.0f, -2.0f}, {2.0f, 3.0f}, 1.0f, true},  // 0.5
        {{7.5f, -3.0f}, {1.5f, 2.0f}, 0.5f, true},  // 0.75
        {{10.0f, -4.0f}, {1.0f, 1.0f}, 0.0f, false}, // 1: the end
        {{10.0f, -4.0f}, {1.0f, 1.0f}, 0.0f, false}, // stays there
    };
    animation->Play();
    // Checks before stepping, so entry i belongs to i x 0.25 s, and the first one shows that Play
    // itself applies the values at 0.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ExpectNear(Now(), expected[i]);
        world.Frames(1);
    }
    EXPECT_FLOAT_EQ(drawable->color.r, 0.2f) << "an alpha curve keeps the colour";
}

TEST_F(ClipAnimationTest, StopFreezesAndPlayStartsOver)
{
    animation->Play();
    world.Frames(1);
    animation->Stop();
    // Time passes after Stop, yet the values expected below are still those of 0.25 s.
    world.Frames(2);
    ExpectNear(Now(), {{2.5f, -1.0f}, {1.5f, 2.0f}, 1.0f, false});
    // Checked without a frame: Play goes back to time 0 and writes those values at once, rather
    // than resuming at 0.25 s.
    animation->Play();
    ExpectNear(Now(), {{0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f, true});
}

TEST_F(ClipAnimationTest, LoopingClipWraps)
{
    clip->loop = true;
    animation->Play();
    // 1.25 s wraps to 0.25 s, so the sample equals the second one of the run without looping.
    world.Frames(5); // 1.25 s into a 1 s clip
    ExpectNear(Now(), {{2.5f, -1.0f}, {1.5f, 2.0f}, 1.0f, true});
}

TEST_F(ClipAnimationTest, FaultyCurvesAreLoggedAndLeftOut)
{
    // Breaks two curves in different ways, three times against two values and times that run
    // backwards, and leaves the alpha curve whole.
    clip->scaleKeys.pop_back();
    clip->positionTimes = {1.0f, 0.0f};
    clip->Validate();
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{
                                "AnimationClip 'pulse': positionKeys times are not in ascending order",
                                "AnimationClip 'pulse': scaleKeys has a different number of times and values"}));
    // A scale found in no key of the clip, so any write by the faulty curve would show.
    animation->Owner().localScale = {3.0f, 3.0f};
    animation->Play();
    // At 0.75 s the intact alpha curve has reached 0.5, while position and scale stay as they
    // were.
    world.Frames(3);
    ExpectNear(Now(), {{0.0f, 0.0f}, {3.0f, 3.0f}, 0.5f, true});

    Log::Clear();
    // This object has nothing to draw with. The first Play fails for lack of a clip, the second
    // for lack of a colour.
    ClipAnimation* bare = world.scene->CreateObject("Bare").AddComponent<ClipAnimation>();
    bare->Play();
    bare->clip = clip;
    bare->Play();
    // The log must hold one line for each Play, so the missing colour isn't reported again on each
    // frame.
    world.Frames(3);
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{
                                "ClipAnimation on Bare: clip is not set",
                                "ClipAnimation on Bare: the object has no component with a colour to animate"}));
}

} // namespace
} // namespace pandal
