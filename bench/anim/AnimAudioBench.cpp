// One frame of a busy festival map: walking characters with sprite animations,
// pulsing labels, cut-scenes with every kind of track, and looping sounds on
// the null backend. Run: build/bench/anim/bench_anim
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/anim/ActivationTrack.h"
#include "platform/anim/AnimationTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AudioTrack.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/anim/MoveTrack.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {
namespace {

// The id is set before the asset is handed over. Ownership moves to the engine's asset database,
// so callers keep a plain reference. The cast relies on Add returning the object it was given.
template <class T>
T& AddAsset(Engine& engine, const std::string& id)
{
    auto asset = std::make_unique<T>();
    asset->id = id;
    return *static_cast<T*>(engine.Assets().Add(std::move(asset)));
}

// Assets are made first because the components created below point straight at them. A count of
// zero skips its loop, which is how the state benchmark gets a map with a single character.
void BuildMap(Engine& engine, int characters, int labels, int cutscenes, int sounds)
{
    Scene& scene = engine.NewEmptyScene("bench");
    auto& walk = AddAsset<SpriteClip>(engine, "walk");
    for (int i = 0; i < 8; ++i)
        walk.frames.emplace_back(&AddAsset<Sprite>(engine, "walk" + std::to_string(i)));
    auto& pulse = AddAsset<AnimationClip>(engine, "pulse");
    pulse.loop = true;
    // Times and keys are parallel arrays, matched by index. The scale grows to 1.3 at time 0.5 and
    // is back at 1 by time 1, so it meets its first key again when the clip loops.
    pulse.scaleTimes = {0.0f, 0.5f, 1.0f};
    pulse.scaleKeys = {{1.0f, 1.0f}, {1.3f, 1.3f}, {1.0f, 1.0f}};
    pulse.alphaTimes = {0.0f, 1.0f};
    pulse.alphaKeys = {1.0f, 0.5f};
    auto& beat = AddAsset<AudioClip>(engine, "beat");
    std::string error;
    // The clip's bytes come from this array, so the benchmark needs no sound file on disk.
    beat.LoadBytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                    0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 128, 128,
                    128},
                   "beat.wav", false, error);
    auto& mixer = AddAsset<AudioMixer>(engine, "effects-mixer");
    // Names and values are matched by index too: the one parameter, volume, stands at -6. The
    // looping sources reach the mixer through the group set up below.
    mixer.exposedParameters = {"volume"};
    mixer.values = {-6.0f};
    auto& effects = AddAsset<AudioMixerGroup>(engine, "effects");
    effects.mixer = &mixer;

    for (int i = 0; i < characters; ++i) {
        SceneObject& o = scene.CreateObject("Character" + std::to_string(i));
        o.AddComponent<SpriteRenderer>();
        auto* animator = o.AddComponent<Animator>();
        // A state and its clip share an index, so the two lists must keep the same length.
        animator->states = {"Walk"};
        animator->clips = {&walk};
        // Speeds differ by a hundredth so that the characters do not change frames in step:
        // character 0 plays at 1.0 and character 49 at 1.49.
        animator->speed = 1.0f + 0.01f * static_cast<float>(i);
    }
    for (int i = 0; i < labels; ++i) {
        SceneObject& o = scene.CreateObject("Label" + std::to_string(i));
        o.AddComponent<SpriteRenderer>();
        auto* animation = o.AddComponent<ClipAnimation>();
        animation->clip = &pulse;
        animation->playOnAwake = true;
    }
    for (int i = 0; i < sounds; ++i) {
        auto* source = scene.CreateObject("Sound" + std::to_string(i)).AddComponent<AudioSource>();
        source->clip = &beat;
        source->output = &effects;
        // Looping keeps these sources busy for the length of the run, although they share one
        // clip.
        source->loop = true;
        source->playOnAwake = true;
    }
    for (int i = 0; i < cutscenes; ++i) {
        // The timeline and its tracks sit together on the stage, while the actor is a separate
        // object that the tracks point at.
        SceneObject& stage = scene.CreateObject("Stage" + std::to_string(i));
        SceneObject& actor = scene.CreateObject("Actor" + std::to_string(i));
        actor.AddComponent<SpriteRenderer>();
        auto* animator = actor.AddComponent<Animator>();
        animator->states = {"Walk", "Stand"};
        // Both states use the same clip, so a change of state needs no second animation.
        animator->clips = {&walk, &walk};
        auto* sound = actor.AddComponent<AudioSource>();
        sound->clip = &beat;
        auto* timeline = stage.AddComponent<Timeline>();
        timeline->playOnAwake = true;
        timeline->duration = 1e9f; // runs for the whole benchmark
        auto* show = stage.AddComponent<ActivationTrack>();
        show->target = &actor;
        auto* move = stage.AddComponent<MoveTrack>();
        move->target = &actor;
        // One key per unit of time, with x equal to the time: at time 7 the actor's key is at x =
        // 7. The last key is at time 31.
        for (int k = 0; k < 32; ++k) {
            move->times.push_back(static_cast<float>(k));
            move->positions.push_back({static_cast<float>(k), 0.0f});
        }
        auto* states = stage.AddComponent<AnimationTrack>();
        states->animator = animator;
        states->times = {0.0f, 10.0f, 20.0f};
        states->states = {"Walk", "Stand", "Walk"};
        auto* audio = stage.AddComponent<AudioTrack>();
        audio->source = sound;
        // The last sound is at 15, the last state at 20 and the last move key at 31. After that
        // the timeline still runs but has no further keys to reach.
        audio->times = {0.5f, 5.0f, 15.0f};
    }
}

void BM_AnimatedFrame(benchmark::State& state)
{
    Log::SetEcho(false);
    Engine engine;
    // The argument changes the number of characters alone. With 50 it makes 190 objects: 50
    // characters, 50 labels, 50 sounds, and a stage and an actor for each of 20 cut-scenes.
    BuildMap(engine, static_cast<int>(state.range(0)), 50, 20, 50);
    // One untimed step, so that first-step work stays out of the figure.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_AnimatedFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The movement script asks for the state it is already in every fixed step.
void BM_AskForCurrentState(benchmark::State& state)
{
    Log::SetEcho(false);
    Engine engine;
    BuildMap(engine, 1, 0, 0, 0);
    engine.Step(1.0f / 60.0f);
    // The lookup depends on the name BuildMap gives its first character, so the two must change
    // together.
    auto* animator = engine.CurrentScene()->Find("Character0")->GetComponent<Animator>();
    // Made once outside the loop, so that building a string is not timed with the call.
    const std::string walk = "Walk";
    for (auto _ : state)
        animator->Play(walk);
}
BENCHMARK(BM_AskForCurrentState);

} // namespace
} // namespace pandal
