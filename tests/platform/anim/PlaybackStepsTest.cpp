// The driver's playback checks, run as a script would run them, in order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/driver/ScriptRunner.h"

namespace pandal {
namespace {

TEST(PlaybackSteps, ExpectPlayingAndStateFollowTheCutscene)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent("tests/platform/anim/content", errors));
    ASSERT_TRUE(engine.LoadSceneNow("parade", errors));
    ScriptRunner runner(engine);
    const struct {
        const char* line;
        const char* error; // empty: the step passes
    } steps[] = {
        {"frames 1", ""},
        {"expect-playing Parade:Timeline yes", ""},
        {"expect-playing Timeline no", "Timeline: expected not playing, found playing"},
        {"expect-playing Drummer:ClipAnimation no", ""},
        {"expect-state Drummer:Animator Rest", ""},
        {"frames 25", ""}, // half a second at one fixed step a frame
        {"expect-state Animator Drum", ""},
        {"expect-state Drummer:Animator Rest", "Drummer:Animator: expected state 'Rest', found 'Drum'"},
        {"frames 50", ""}, // the end: the bow plays and the timeline's object is hidden
        {"expect-playing Parade:Timeline no", ""},
        {"expect-playing Drummer:ClipAnimation yes", ""},
        {"expect-playing Drummer:Animator yes", "Drummer:Animator is not an AudioSource, Timeline or ClipAnimation"},
        {"expect-state Drummer:TestDrawable Drum", "Drummer:TestDrawable is not an Animator"},
        {"expect-playing Parade:Timeline maybe", "expect-playing TARGET yes|no"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        std::string error;
        bool ok = runner.RunLine(s.line, error);
        EXPECT_EQ(ok, *s.error == '\0');
        EXPECT_EQ(error, s.error);
    }
}

} // namespace
} // namespace pandal
