// Every road through the shipped chat and venue stories, for every person who
// can be leading, every task and every day: each road runs to its end, speaks
// only as people the dialogue can show, stars only people standing on the map,
// and never leaves a goof-up unresolved without starring someone to go to.
// People speak as themselves: nobody names themselves, Laura does not speak of
// the one she talks to as if they were elsewhere, and nobody sends her off to
// the one she is already talking to.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ink/Story.h"

namespace pandal::test {
namespace {

const std::vector<std::string> kLeads = {"Mrs. Sarkar", "Ayush", "Mr. De", "Mrs. Roy", "Panditji", "Samu", "Shreya"};
const std::set<std::string> kSpeakers = {"Laura",    "Shreya",   "Mrs. Sarkar", "Ayush",
                                         "Mr. De",   "Mrs. Roy", "Panditji",    "Samu"};
// The statue bringer rides off with the idol, so Ayush is never sent for.
const std::set<std::string> kStarrable = {"Mrs. Sarkar", "Mr. De", "Mrs. Roy", "Panditji", "Samu"};
const std::vector<std::string> kTasks = {
    "Pandal Lights",       "Bringing the Durga statue from the storage",
    "Bodhon Flowers",      "Dhak Drummers",
    "Ashtami Pushpanjali", "Flower Decoration",
    "Prasad Distribution", "Sandhi Puja",
    "Clearing the Grounds", "Cultural Programme",
    "Dhunuchi Dance",      "Puja Quiz",
    "Immersion Procession"};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// What the bindings would have done to the game along one road.
struct World {
    std::string selected, task;
    int day = 0;
    bool notResolved = false, starred = false;
    std::string fault;
};

struct Walker {
    ink::Story story;
    World start, world;
    std::string where;
    int roads = 0;

    explicit Walker(const std::string& json) : story(json)
    {
        for (const std::string& name : story.DeclaredExternals())
            story.BindExternalFunction(
                name, [this, name](const std::vector<ink::Value>& a) { return Call(name, a); }, false);
    }

    ink::Value Call(const std::string& name, const std::vector<ink::Value>& a)
    {
        if (name == "GetSelectedVoluenteerName")
            return ink::Value::String(world.selected);
        if (name == "GetSelectedTaskName")
            return ink::Value::String(world.task);
        if (name == "GetDayCount")
            return ink::Value::Int(world.day);
        if (name == "GetItem")
            return ink::Value::Int(2);
        if (name == "MarkNPC") {
            const std::string who = a.empty() ? "" : a[0].text;
            if (!kStarrable.count(who))
                world.fault = "stars " + who + ", who is not on the map";
            else if (who == start.selected && !start.notResolved && !world.starred)
                world.fault = "sends the player to " + who + ", who is the one talking";
            world.selected = who;
            world.starred = true;
        }
        if (name == "GoofupNotResolved")
            world.notResolved = true;
        if (name == "GoofupResolved")
            world.notResolved = false;
        return ink::Value{};
    }

    // Walks every road from the knot that starts with the choices in prefix.
    void Walk(const std::string& knot, std::vector<int> prefix)
    {
        world = start;
        story.ResetState();
        std::vector<std::string> lines;
        size_t step = 0;
        std::string road = where;
        for (int i : prefix)
            road += " " + std::to_string(i);
        try {
            if (!knot.empty())
                story.ChoosePath(knot);
            for (;;) {
                while (story.CanContinue())
                    lines.push_back(Trim(story.Continue()));
                // Walking a branch replays the story, so the count is taken first.
                const int choices = static_cast<int>(story.CurrentChoices().size());
                if (choices == 0)
                    break;
                if (step == prefix.size()) {
                    for (int i = 0; i < choices; ++i) {
                        std::vector<int> next = prefix;
                        next.push_back(i);
                        Walk(knot, next);
                    }
                    return;
                }
                story.ChooseChoiceIndex(prefix[step++]);
            }
        } catch (const ink::StoryError& e) {
            ADD_FAILURE() << road << ": " << e.what();
            return;
        }
        ++roads;
        bool talksWith = false;
        for (const std::string& line : lines)
            talksWith |= !start.notResolved && line.rfind(start.selected + ": ", 0) == 0;
        for (const std::string& line : lines) {
            if (line.empty())
                continue;
            const size_t split = line.find(": ");
            const std::string speaker = split == std::string::npos ? "" : line.substr(0, split);
            EXPECT_TRUE(kSpeakers.count(speaker)) << road << ": nobody the dialogue can show says \"" << line << "\"";
            // People speak of themselves as I, never by their own name.
            if (!speaker.empty() && line.find(speaker, split + 2) != std::string::npos)
                ADD_FAILURE() << road << ": " << speaker << " speaks of themselves by name: \"" << line << "\"";
            // Nor does Laura speak of the one she talks to as if they were elsewhere;
            // she may call them by name ("Samu, ...", "..., Samu.").
            if (speaker != "Laura" || !talksWith)
                continue;
            const size_t named = line.find(start.selected, split + 2);
            if (named == std::string::npos)
                continue;
            const size_t after = named + start.selected.size();
            const bool calling = (named == split + 2 && after < line.size() && line[after] == ',') ||
                                 (line.compare(named - 2, 2, ", ") == 0 &&
                                  (after == line.size() || std::string(".!?,").find(line[after]) != std::string::npos));
            if (!calling)
                ADD_FAILURE() << road << ": Laura speaks of " << start.selected << " to their face: \"" << line << "\"";
        }
        EXPECT_EQ(world.fault, "") << road;
        EXPECT_FALSE(world.notResolved && !world.starred) << road << ": leaves the goof-up unresolved, nobody starred";
    }
};

void WalkStory(const char* file)
{
    const std::string json = Read(std::string(PANDAL_SHIPPED_BUILD_CONTENT_DIR) + "/stories/" + file + ".json");
    ASSERT_FALSE(json.empty()) << file;
    Walker walker(json);
    // Fallback functions are knots too; the source names them.
    std::set<std::string> fallbacks;
    std::istringstream source(Read(std::string(PANDAL_SHIPPED_CONTENT_DIR) + "/stories/" + file + ".ink"));
    for (std::string line; std::getline(source, line);)
        if (line.rfind("=== function ", 0) == 0)
            fallbacks.insert(line.substr(13, line.find('(') - 13));
    ASSERT_FALSE(fallbacks.empty()) << file;
    for (const std::string& knot : walker.story.KnotNames()) {
        if (fallbacks.count(knot))
            continue;
        // A resolve knot runs while the goof-up is still open, at whoever was starred.
        const bool resolving = knot.size() > 9 && knot.compare(knot.size() - 9, 9, "_resolved") == 0;
        for (const std::string& lead : kLeads)
            for (const std::string& task : kTasks)
                for (int day = 0; day <= 3; ++day) {
                    if (day > 0 && knot != "Mentor")
                        break;
                    walker.start = World{lead, task, day, resolving, false, ""};
                    walker.where = std::string(file) + " " + knot + " (" + lead + ", " + task + ", day " +
                                   std::to_string(day) + ")";
                    walker.Walk(knot, {});
                }
    }
    EXPECT_GT(walker.roads, 0);
}

// The mentor's call and the committee call bind nothing and run from the top.
TEST(StoryRoadsTest, CallsRunFromTheTopWithoutExternals)
{
    for (const char* file : {"mentor", "videocall"}) {
        Walker walker(Read(std::string(PANDAL_SHIPPED_BUILD_CONTENT_DIR) + "/stories/" + file + ".json"));
        EXPECT_TRUE(walker.story.DeclaredExternals().empty()) << file;
        walker.where = file;
        walker.Walk("", {});
        EXPECT_GE(walker.roads, 3) << file;
    }
}

TEST(StoryRoadsTest, ChatStoryRoadsAllEndWell) { WalkStory("chat"); }

TEST(StoryRoadsTest, VenueStoryRoadsAllEndWell) { WalkStory("venue"); }

} // namespace
} // namespace pandal::test
