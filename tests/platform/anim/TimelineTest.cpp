// Cut-scenes: every kind of track acting at its authored times, the end
// responses, and Stop (which does not count as finishing).
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "platform/AssetDatabase.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/ActivationTrack.h"
#include "platform/anim/AnimationTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AudioTrack.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/anim/MoveTrack.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace pandal {
namespace {

// Builds one cut-scene in code with a track of each kind, all keyed on quarter seconds. Tests step
// the world, then read the effects on the guest, cart, animator and drum, and count finishes
// through the probe.
class TimelineTest : public ::testing::Test {
protected:
    TimelineTest()
    {
        // A quarter is exact in binary floating point, so the summed frame times land exactly on
        // the keys instead of just before or after them.
        world.frameSeconds = 0.25f;
        Scene& scene = *world.scene;
        guest = &scene.CreateObject("Guest");
        // Starts hidden, so that seeing the guest proves the activation track has acted.
        guest->Hide();
        cart = &scene.CreateObject("Cart");
        SceneObject& drummer = scene.CreateObject("Drummer");
        drummer.AddComponent<TestDrawable>();
        animator = drummer.AddComponent<Animator>();
        animator->states = {"Idle", "Drum"};
        auto pose = std::make_unique<SpriteClip>();
        pose->id = "pose";
        pose->frames.emplace_back(&world.MakeSprite("drummer"));
        SpriteClip* still = static_cast<SpriteClip*>(world.engine.Assets().Add(std::move(pose)));
        // Clips pair with states by position. Both states share one still picture because these
        // tests look at state names, not at sprites.
        animator->clips = {still, still};
        drum = scene.CreateObject("Drum").AddComponent<AudioSource>();
        auto clip = std::make_unique<AudioClip>();
        clip->id = "beat";
        // Mono, 8 bits, 4 samples a second; the two data bytes are silence. Started at 1.0, the
        // sound is therefore over at 1.5.
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                         16, 0, 0, 0, 1, 0, 1, 0, 4, 0, 0, 0, 4, 0, 0, 0, 1, 0, 8, 0,
                                         'd', 'a', 't', 'a', 2, 0, 0, 0, 128, 128};
        std::string error;
        clip->LoadBytes(wav, "beat.wav", false, error); // half a second at 4 Hz
        drum->clip = static_cast<AudioClip*>(world.engine.Assets().Add(std::move(clip)));
        probe = scene.CreateObject("Probe").AddComponent<TestProbe>();

        SceneObject& director = scene.CreateObject("Cutscene");
        timeline = director.AddComponent<Timeline>();
        auto* show = director.AddComponent<ActivationTrack>();
        show->target = guest;
        // The guest is in from 0.5 and out again at 1.5, the end itself excluded.
        show->start = 0.5f;
        show->end = 1.5f;
        auto* move = director.AddComponent<MoveTrack>();
        move->target = cart;
        move->times = {1.0f, 2.0f};
        // Each time pairs with the position at the same index. Between the keys the cart moves
        // evenly, so at 1.25 x is 4 * 0.25 = 1.
        move->positions = {{0.0f, 0.0f}, {4.0f, 2.0f}};
        auto* anim = director.AddComponent<AnimationTrack>();
        anim->animator = animator;
        anim->times = {0.0f, 1.25f};
        anim->states = {"Idle", "Drum"};
        auto* sound = director.AddComponent<AudioTrack>();
        sound->source = drum;
        sound->times = {1.0f};

        // Binds the end of the timeline to the probe's Hit, so probe->calls is the number of times
        // the cut-scene has finished. Stopping and looping must leave it alone.
        ResponseEntry entry;
        entry.target = RefBase(probe);
        entry.targetText = "Probe:TestProbe";
        entry.operation = TestProbe::StaticType().FindOperation("Hit");
        timeline->onFinished.entries.push_back(entry);
    }

    // Everything the tracks can change at one moment. The defaulted comparison lets one check
    // cover a whole frame, and PrintTo spells out both rows when they differ.
    struct Row {
        bool guestShown;
        float cartX;
        std::string state;
        bool drumPlaying;
        bool timelinePlaying;
        int finished;
        bool operator==(const Row&) const = default;
        friend void PrintTo(const Row& r, std::ostream* os)
        {
            *os << "{guest " << r.guestShown << ", cart x " << r.cartX << ", " << r.state << ", drum "
                << r.drumPlaying << ", playing " << r.timelinePlaying << ", finished " << r.finished << "}";
        }
    };
    Row Now() const
    {
        return {guest->IsActiveSelf(), cart->localPosition.x,         animator->CurrentState(),
                drum->IsPlaying(),     timeline->IsPlaying(), probe->calls};
    }

    // Owns the engine and scene in which the objects behind the pointers below live.
    AnimWorld world;
    SceneObject* guest = nullptr;
    SceneObject* cart = nullptr;
    Animator* animator = nullptr;
    AudioSource* drum = nullptr;
    TestProbe* probe = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, TracksActAtTheirTimesAndTheEndRunsOnce)
{
    // A place no key names, so a cart that moved before its first key at 1.0 would show.
    cart->localPosition = {-9.0f, 0.0f};
    world.Frames(1); // the animator starts in its default state first
    timeline->Play();
    // No duration is authored, so the length comes from the keys; the latest is the cart's at 2.0.
    EXPECT_FLOAT_EQ(timeline->Duration(), 2.0f) << "the last key of any track";
    const Row expected[] = {
        {false, -9.0f, "Idle", false, true, 0}, // 0: the cart waits for its first key
        {false, -9.0f, "Idle", false, true, 0}, // 0.25
        {true, -9.0f, "Idle", false, true, 0},  // 0.5: the guest comes in
        {true, -9.0f, "Idle", false, true, 0},  // 0.75
        {true, 0.0f, "Idle", true, true, 0},    // 1.0: the cart sets off, the drum sounds
        {true, 1.0f, "Drum", true, true, 0},    // 1.25
        {false, 2.0f, "Drum", false, true, 0},  // 1.5: the guest leaves, the beat is over
        {false, 3.0f, "Drum", false, true, 0},  // 1.75
        {false, 4.0f, "Drum", false, false, 1}, // 2.0: the end, responses run
        {false, 4.0f, "Drum", false, false, 1}, // and only once
    };
    // Each row is read before its frame is stepped, so row i holds the state at i * 0.25 seconds
    // and row 0 is what Play alone leaves.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(Now(), expected[i]);
        world.Frames(1);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TimelineTest, StopHaltsWithoutTheEndResponsesAndPlayStartsOver)
{
    timeline->Play();
    world.Frames(3); // 0.75
    timeline->Stop();
    // Two more seconds, enough to pass the end if the timeline were still running.
    world.Frames(8);
    EXPECT_EQ(probe->calls, 0) << "a stopped cut-scene did not finish";
    EXPECT_FALSE(timeline->IsPlaying());
    // Stop does not undo what tracks have done: the guest came in at 0.5 and stays.
    EXPECT_TRUE(guest->IsActiveSelf());

    timeline->Play();
    EXPECT_FLOAT_EQ(timeline->PlayTime(), 0.0f);
    // Eight quarter seconds are the full 2.0, counted from the start and not from the 0.75 where
    // it was stopped.
    world.Frames(8);
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(TimelineTest, FrameCrossingSeveralKeysActsOnAllInTimeOrder)
{
    // The engine caps a frame at a third of a second; fast-forward makes it 1.75 s of game time.
    world.frameSeconds = 1.0f / 3.0f;
    // A third of a second times 5.25 is 1.75 seconds of game time in a single frame.
    Time::SetTimeScale(5.25f);
    timeline->Play();
    world.Frames(1);
    // The time scale is static, so it is put back at once and cannot leak into later tests.
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(guest->IsActiveSelf()) << "shown at 0.5 and hidden at 1.5 within one frame";
    // Both animation keys, at 0 and 1.25, fall in this frame. Acting on them out of order would
    // leave "Idle".
    EXPECT_EQ(animator->CurrentState(), "Drum");
    // At 1.75 the cart is three quarters of the way from 0 to 4.
    EXPECT_NEAR(cart->localPosition.x, 3.0f, 1e-4);
}

TEST_F(TimelineTest, WaitsWhileHiddenAndPlaysOnAwake)
{
    timeline->duration = 1.0f;
    timeline->Play();
    timeline->Owner().Hide();
    // Two seconds hidden, twice the authored duration, must not move the clock. Once the object is
    // shown, four frames are enough to reach the end.
    world.Frames(8);
    EXPECT_FLOAT_EQ(timeline->PlayTime(), 0.0f);
    timeline->Owner().Show();
    world.Frames(4);
    EXPECT_EQ(probe->calls, 1) << "an authored duration ends it before the tracks' last key";

    // Has no tracks, so only the authored duration gives it a length. It borrows the first
    // timeline's responses; that one has already finished, so the second call on the probe comes
    // from here.
    Timeline* intro = world.scene->CreateObject("Intro").AddComponent<Timeline>();
    intro->playOnAwake = true;
    intro->duration = 0.5f;
    intro->onFinished = timeline->onFinished;
    world.Frames(3);
    EXPECT_EQ(probe->calls, 2);
}

TEST_F(TimelineTest, LoopingTimelineStartsOverUntilStopped)
{
    timeline->loop = true;
    timeline->duration = 1.0f;
    auto* show = timeline->Owner().GetComponent<ActivationTrack>();
    // The window is half of a one-second pass. Frames end at 0.25, 0.5, 0.75 and 1.0, which gives
    // two shown and two hidden in each pass.
    show->start = 0.25f;
    show->end = 0.75f;
    timeline->Play();
    std::vector<bool> shown;
    for (int frame = 0; frame < 10; ++frame) {
        world.Frames(1);
        shown.push_back(guest->IsActiveSelf());
        // Frame 6 ends at 1.75. The track's own "Drum" key at 1.25 lies beyond the one-second
        // pass, so the state is forced here; only the key at 0 of the next pass can bring "Idle"
        // back.
        if (frame == 6)
            animator->Play("Drum");
    }
    // 0.25 .. 2.5 s: in for half of every pass.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true, false, false, true, true}));
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the key at 0 acted again when the pass began at 2 s";
    EXPECT_EQ(probe->calls, 0);
    EXPECT_TRUE(timeline->IsPlaying());
    // Stopped at 2.5, halfway through the third pass with the guest in, so the guest is still
    // shown afterwards.
    timeline->Stop();
    world.Frames(4);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_TRUE(guest->IsActiveSelf());
}

TEST_F(TimelineTest, EndResponseThatPlaysTheTimelineAgainStartsANewPass)
{
    ResponseEntry again;
    again.target = RefBase(timeline);
    again.targetText = "Cutscene:Timeline";
    again.operation = Timeline::StaticType().FindOperation("Play");
    // Added after the probe's entry, so one end both counts a finish and restarts the timeline.
    // The ending code must therefore not clear the playing state after the responses have run.
    timeline->onFinished.entries.push_back(again);
    timeline->Play();
    world.Frames(8); // 2.0: the end, and Play from the end response
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(timeline->IsPlaying()) << "the end response's Play is not undone by the end";
    // The new pass starts at zero and takes no time from the frame that ended the old one.
    EXPECT_FLOAT_EQ(timeline->PlayTime(), 0.0f);
    world.Frames(8);
    EXPECT_EQ(probe->calls, 2) << "the second pass reaches its end too";
}

TEST_F(TimelineTest, LoopingFrameLongerThanTheWholeTimelineLandsWhereTheClockDoes)
{
    timeline->loop = true;
    timeline->duration = 1.0f;
    timeline->Play();
    world.Frames(2); // 0.5
    // A fast-forward frame (1.75 s) from 0.5 s ends at 2.25 s: 0.25 s into the third pass.
    world.frameSeconds = 1.0f / 3.0f;
    Time::SetTimeScale(5.25f);
    world.Frames(1);
    Time::SetTimeScale(1.0f);
    // 0.5 + 1.75 = 2.25, and two whole passes of one second drop out. Restarting at zero, or
    // wrapping only once, would give another time.
    EXPECT_NEAR(timeline->PlayTime(), 0.25f, 1e-5);
    EXPECT_TRUE(timeline->IsPlaying());
    // The frame crossed the end of two passes, yet a looping timeline does not run its end
    // responses.
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(TimelineTest, TrackWithoutTargetLogsOnceAndTheRestStillPlay)
{
    auto* move = timeline->Owner().GetComponent<MoveTrack>();
    move->target = nullptr;
    // Nine frames are 2.25 seconds, past the end, so each run finishes. The second run shows that
    // the missing target is logged once and not once per Play.
    for (int run = 0; run < 2; ++run) {
        timeline->Play();
        world.Frames(9);
    }
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"MoveTrack on Cutscene: target is not set"}));
    EXPECT_EQ(probe->calls, 2);
    EXPECT_EQ(animator->CurrentState(), "Drum");
}

// The same kinds of tracks, authored in a scene file with their clips in an asset file.
TEST(TimelineContent, CutsceneLoadsAndPlaysFromSceneFiles)
{
    // The log is static, and the last check wants it empty, so lines from earlier tests must go
    // first.
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    std::vector<LoadError> errors;
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched on
    // an empty list after a good load.
    ASSERT_TRUE(engine.LoadContent("tests/platform/anim/content", errors)) << errors[0].ToString();
    ASSERT_TRUE(engine.LoadSceneNow("parade", errors)) << errors[0].ToString();
    Scene& scene = *engine.CurrentScene();
    SceneObject& guest = *scene.Find("Guest");
    SceneObject& drummer = *scene.Find("Drummer");
    auto* drawable = drummer.GetComponent<TestDrawable>();
    auto* bow = drummer.GetComponent<ClipAnimation>();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(0.25f);
    };

    // The test never calls Play; the authored timeline starts by itself with the scene.
    step(1); // 0.25
    EXPECT_TRUE(guest.IsActiveSelf());
    EXPECT_EQ(drummer.GetComponent<Animator>()->CurrentState(), "Rest");
    step(1); // 0.5
    EXPECT_EQ(drummer.GetComponent<Animator>()->CurrentState(), "Drum");
    EXPECT_EQ(drawable->sprite->id, "drum-up");
    // At 4 frames a second each picture lasts 0.25, so a clip begun at 0.5 shows its second
    // picture now.
    step(1); // 0.75, a quarter second into the 4 frames a second clip
    EXPECT_EQ(drawable->sprite->id, "drum-down");
    EXPECT_FLOAT_EQ(guest.localPosition.x, 2.5f);
    EXPECT_FALSE(bow->IsPlaying());
    step(3); // 1.5: the end
    // 1.5 - 1.25 = 0.25. Had Drum run on undisturbed since 0.5, its time would be 1.0.
    EXPECT_DOUBLE_EQ(drummer.GetComponent<Animator>()->StateTime(), 0.25) << "the response track restarted Drum at 1.25";
    // The end hides the object that carries the timeline, while the bow plays on the drummer and
    // so keeps running.
    EXPECT_FALSE(scene.Find("Parade")->IsActiveSelf());
    EXPECT_TRUE(bow->IsPlaying());
    // One quarter second into the bow, which drives the drummer's scale and the drawable's alpha.
    step(1);
    EXPECT_FLOAT_EQ(drummer.localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(drawable->color.a, 0.75f);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
}

} // namespace
} // namespace pandal
