// The festival's scheduled talks against its clock: each can fall due while
// its day runs, no two wait at once, each has a character to walk to, and the
// statue bringer is talked to before the truck takes them off the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Records.h"
#include "dialogue/Charecter.h"
#include "dialogue/ConversationManager.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "sim/TaskMaster.h"

namespace pandal::test {
namespace {

struct DaySpan {
    int first, last; // the minutes a festival day's clock passes through
};
const DaySpan kDays[] = {{0, -1}, {2401, 2760}, {3480, 3960}, {5040, 5520}};

// The first minute at which the talk falls due, or -1 when its day never reaches it.
int DueAt(const Converstation& talk)
{
    if (talk.day < 1 || talk.day > 3)
        return -1;
    const int opens = (talk.day * 24 + talk.hour) * 60 + talk.min;
    for (int m = kDays[talk.day].first; m <= kDays[talk.day].last; ++m)
        if (m > opens && m < opens + 60)
            return m;
    return -1;
}

TEST(ScheduleTest, EveryTalkFallsDueWithSomeoneToWalkTo)
{
    Log::SetEcho(false);
    Engine engine;
    engine.AddContentDir(PANDAL_SHIPPED_BUILD_CONTENT_DIR);
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_SHIPPED_CONTENT_DIR, errors));
    ASSERT_TRUE(engine.LoadSceneNow("festival", errors));
    Scene* scene = engine.CurrentScene();
    SceneObject* clock = scene->Find("Clock");
    SceneObject* manager = scene->Find("Dialogue/ConversationManager");
    ASSERT_TRUE(clock && manager);
    const TaskMaster* master = clock->GetComponent<TaskMaster>();
    const ConversationManager* conversations = manager->GetComponent<ConversationManager>();
    const Task* statue = engine.Assets().Find<Task>("statueTask");
    ASSERT_TRUE(master && conversations && statue);
    const int statueStarts = (static_cast<int>(statue->startDay) * 24 + static_cast<int>(statue->startHour)) * 60;

    ASSERT_GE(master->allConverstaions.size(), 3u);
    std::vector<int> due;
    for (const Ref<Converstation>& ref : master->allConverstaions) {
        const Converstation* talk = ref.Get();
        ASSERT_TRUE(talk);
        const int at = DueAt(*talk);
        EXPECT_GE(at, 0) << talk->inkelKnotName << " never falls due";
        for (int other : due)
            EXPECT_GE(std::abs(at - other), 60) << talk->inkelKnotName << " falls due while another talk waits";
        due.push_back(at);

        bool onMap = false;
        for (const Ref<Charecter>& character : conversations->allCharecters)
            onMap |= character && character->charecterData.Get() == talk->targetVolunteer.Get();
        EXPECT_TRUE(onMap) << talk->inkelKnotName << " has no character to walk to";
        for (const Ref<Volunteer>& bringer : statue->correctVolunteers) {
            if (bringer.Get() == talk->targetVolunteer.Get()) {
                EXPECT_LT(at, statueStarts) << talk->inkelKnotName << " waits for the statue bringer, gone by then";
            }
        }
    }
}

} // namespace
} // namespace pandal::test
