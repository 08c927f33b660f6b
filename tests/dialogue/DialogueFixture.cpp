/*
 * Builds the world the dialogue tests run in and gives them the means to drive and observe it.
 * SetUp loads the shipped content, adds the four fixture stories and then loads the scene; only
 * after that is there a runner for Run, Raised and the header's lookups to use. Run passes text to
 * the driver line by line, while Raised reads the scene's tallies and the log helpers search the
 * process-wide log.
 */
#include "DialogueFixture.h"

#include <sstream>

#include "dialogue/TextAsset.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace pandal::test {

PANDAL_REGISTER(Tally, Component)
{
    type.Field("count", &Tally::count).Operation("Count", &Tally::Count);
}

void DialogueFixture::SetUp()
{
    Log::SetEcho(false);
    // The log is static and shared by the tests in one process, so lines from an earlier test
    // could otherwise satisfy a Logged check.
    Log::Clear();
    engine.AddContentDir(PANDAL_SHIPPED_BUILD_CONTENT_DIR);
    engine.AddContentDir(PANDAL_DIALOGUE_STORIES_DIR);
    engine.AddContentDir(PANDAL_DIALOGUE_FIXTURE_DIR);
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_SHIPPED_CONTENT_DIR, errors));
    for (const char* name : {"Venue", "Chat", "Mentor", "VideoCall"}) {
        auto story = std::make_unique<TextAsset>();
        story->id = std::string("fixture") + name + "Story";
        std::string file = name;
        // Only the file name is lowered, not the id: VideoCall gives fixtureVideoCallStory and
        // stories/fixture-videocall.json. The cast to unsigned char keeps std::tolower defined for
        // negative char values.
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        story->file = "stories/fixture-" + file + ".json";
        engine.Assets().Add(std::move(story));
    }
    ASSERT_TRUE(engine.LoadSceneNow("dialogue-fixture", errors)) << (errors.empty() ? "" : errors[0].ToString());
    runner = std::make_unique<ScriptRunner>(engine);
    Run("frames 1");
}

void DialogueFixture::Run(const std::string& lines)
{
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string error;
        const size_t mark = Log::Lines().size();
        if (!runner->RunLine(line.substr(first), error)) {
            ADD_FAILURE() << line.substr(first) << ": " << error << "\nlog since:\n" << LogSince(mark);
            // Stops at the first failing line, since the later ones usually depend on it and would
            // bury the real reason. The test itself goes on after Run returns.
            return;
        }
    }
}

int DialogueFixture::Raised(const std::string& event) const
{
    auto* tally = static_cast<Tally*>(runner->ResolveReference("Tally/" + event + ":Tally"));
    EXPECT_NE(tally, nullptr) << event;
    // -1 cannot equal a real count, so a mistyped event name also fails the caller's comparison,
    // even one that expects 0.
    return tally ? tally->count : -1;
}

bool DialogueFixture::Logged(const std::string& line) const
{
    for (const std::string& l : Log::Lines())
        if (l == line)
            return true;
    return false;
}

std::string DialogueFixture::LogSince(size_t from) const
{
    std::string out;
    for (size_t i = from; i < Log::Lines().size(); ++i)
        out += "  " + Log::Lines()[i] + "\n";
    return out;
}

} // namespace pandal::test
