#pragma once
// The game clock. Counts fixed steps into in-game minutes, fires scheduled
// conversations when they fall due, and drives the day cycle: day 0 is the
// scheduling day (the minute stands still until every task is assigned),
// days 1 to 3 run between fixed minutes, then the game ends. What follows
// each announcement is scene wiring.
#include <cstdint>
#include <vector>

#include "core/FloatVarriable.h"
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class TaskMaster final : public Component {
    PANDAL_TYPE(TaskMaster)

    // Minute set when each festival day starts, and the minute after which it is over.
    static constexpr float day1StartMinute = 2401.0f;
    static constexpr float day1EndMinute = 2760.0f;
    static constexpr float day2StartMinute = 3480.0f;
    static constexpr float day2EndMinute = 3960.0f;
    static constexpr float day3StartMinute = 5040.0f;
    static constexpr float day3EndMinute = 5520.0f;

    std::vector<Ref<Task>> allTasks;
    std::vector<Ref<Converstation>> allConverstaions;
    std::vector<Ref<Vendor>> allVendors;
    std::vector<Ref<Volunteer>> allVolunteers;
    Ref<Volunteer> defaultVoulenteer;
    Ref<FloatVarriable> inGameMinute;
    Ref<FloatVarriable> dayCount;
    Ref<FloatVarriable> budgetSpent;
    float framesPerInGameMin = 60.0f;
    bool resetTimeOnStart = false;
    Ref<SceneObject> cityMap;
    Ref<SceneObject> venueMap;
    Ref<SceneObject> checklistButton;
    Ref<SceneObject> fastForwardButton;
    Ref<SceneObject> calmMusic;
    Ref<SceneObject> clock;
    Ref<Component> panZoomScript;
    Ref<SelectedObjects> selectedObjects;
    Ref<TGameEvent> eventMinutePassed;
    Ref<TGameEvent> eventDayEnded;
    Ref<TGameEvent> eventGameEnded;
    Ref<TGameEvent> eventConversationSpawned;
    std::int32_t unassignedTasks = 0;
    std::int32_t unfinishedTasks = 0;
    bool isTimerOn = false;

    void OnStart() override;
    void OnFixedStep() override;

    void StartTimer();
    void StopTimer();
    void StartNextDay();
    void TurnOnCalmMusic();
    void AssignAllTasks();

    float Tick() const { return tick; }

private:
    void MinuteStep();
    void CheckConversations(float minute, float day);
    void EndDay(const char* message);
    void StartDay1();
    void StartDay2();
    void StartDay3();
    void EndGame();
    std::int32_t CountTasksNotIn(TASK_STATUS status) const;
    // A missing shared variable reads as 0 and ignores writes, with one log line.
    float Read(const Ref<FloatVarriable>& variable, const char* field) const;
    void Write(const Ref<FloatVarriable>& variable, const char* field, float value) const;
    void Raise(const Ref<TGameEvent>& event, const char* field) const;
    void SetMessage(const char* message) const;
    void Show(const Ref<SceneObject>& object, const char* field) const;

    float tick = 0.0f;
};

} // namespace pandal
