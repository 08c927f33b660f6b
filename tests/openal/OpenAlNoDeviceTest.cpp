// Without a sound device the OpenAL backend keeps time silently, as headless runs do.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "openal/OpenAlBackend.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace pandal {
namespace {

// Names a driver that does not exist, so OpenAL Soft finds no output. It has to be set before the
// backend is made, hence the static initialiser.
[[maybe_unused]] const bool noDriver = (setenv("ALSOFT_DRIVERS", "nosuchdriver", 1), true);

TEST(OpenAlNoDevice, PlaysSilentlyForTheClipLength)
{
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent("tests/platform/audio/content", errors));
    engine.NewEmptyScene();
    auto backend = std::make_unique<OpenAlBackend>();
    // Checked before the backend is moved into the audio system, which leaves this pointer empty.
    EXPECT_FALSE(backend->HasDevice());
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Sound: no audio device; playing silently"}));
    engine.GetSystem<AudioSystem>()->SetBackend(std::move(backend));

    auto* source = engine.CurrentScene()->CreateObject("Radio").AddComponent<AudioSource>();
    source->clip = engine.Assets().Find<AudioClip>("tone"); // 0.5 s
    source->Play();
    // Silent play needs the clip's length but not its samples, so Play does not decode it.
    EXPECT_EQ(source->clip->GetState(), AudioClip::State::Described) << "no samples without a device";
    // Four steps of 0.1 s make 0.4 s, short of the clip's 0.5 s; the fifth step below reaches the
    // end and must stop the source.
    for (int i = 0; i < 4; ++i)
        engine.Step(0.1f);
    EXPECT_TRUE(source->IsPlaying());
    engine.Step(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
} // namespace pandal
