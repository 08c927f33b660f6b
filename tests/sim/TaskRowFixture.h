/*
 * Builds the world the task row tests run in and gives them the means to drive and observe it.
 * SetUp connects the task list to its clock, the selection and the title strip, and routes the
 * game events to a counting listener. The builder methods then make staff and tasks, and Row turns
 * a task into a fully wired list item. A test evaluates that row through At or Minutes and reads
 * the outcome from the objects themselves, from Raised and from Count. Tasks and staff belong to
 * the fixture, and rows only point at them.
 */
#pragma once
// A task list with one clock and rows built as a scene would hold them: each
// row with its labels, staff buttons with captions, pop-up, marker, sounds and
// cut-scenes. Evaluations are driven by setting the minute and calling
// UpdateUI, as the clock's minute listener does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/Timeline.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sim/AllTaskUI.h"
#include "sim/TaskMaster.h"
#include "sim/TaskUIListItem.h"
#include "support/Listeners.h"

namespace pandal::test {

// Counts the raises of the events it is wired to, by name.
class RowEvents : public Component {
    PANDAL_TYPE(RowEvents)
    std::map<std::string, int> raised;
    // A missing entry is created at zero before the increment, so the first raise counts as 1.
    void Finished() { ++raised["finished"]; }
    void Goofup() { ++raised["goofup"]; }
    void Resolved() { ++raised["resolved"]; }
    void Statue() { ++raised["statue"]; }
    void Changed() { ++raised["changed"]; }
};

// Stands in for the conversation manager: only the operation the row calls by name.
class GoofUpManagerStandIn : public Component {
    PANDAL_TYPE(GoofUpManagerStandIn)
    int calls = 0;
    void StartGoofUpManagement() { ++calls; }
};

// Members are built in declaration order: the engine before the scene, the strip before the two
// labels created under it. Moving one of them up would let its initialiser use an object that does
// not exist yet.
struct TaskRowTest : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    // Rows point at these values directly, so assigning minute.Value is enough to change what the
    // next evaluation reads.
    FloatVarriable minute, guests;
    SelectedObjects selection;
    TGameEvent finished, goofup, resolved, statue, changed, minutePassed;
    // Held by pointer, so references handed out by the builder methods stay valid when a vector
    // grows.
    std::vector<std::unique_ptr<Volunteer>> people;
    std::vector<std::unique_ptr<Vendor>> vendors;
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<std::unique_ptr<GoofUp>> goofUps;
    SceneObject& clockObject = scene.CreateObject("Clock");
    TaskMaster* clock = clockObject.AddComponent<TaskMaster>();
    SceneObject& listObject = scene.CreateObject("List");
    AllTaskUI* list = listObject.AddComponent<AllTaskUI>();
    SceneObject& strip = scene.CreateObject("TitleStrip");
    Text* stripName = Child(strip, "Name").AddComponent<Text>();
    Text* stripEvent = Child(strip, "Event").AddComponent<Text>();
    RowEvents* events = scene.CreateObject("Events").AddComponent<RowEvents>();
    AudioClip* clip = nullptr;

    SceneObject& Child(SceneObject& parent, std::string name) { return scene.CreateObject(std::move(name), &parent); }

    void SetUp() override
    {
        // The log and the random generator are reached through static calls and are not rebuilt
        // with the fixture, so each test resets them here.
        Log::Clear();
        Random::Seed(1);
        // The strip starts hidden and the clock is started below, so a test can recognise a task's
        // beginning by the strip showing and the timer stopping.
        strip.Hide();
        list->taskMaster = clock;
        list->selectedOBjects = &selection;
        list->taskTitlePannel = &strip;
        list->textTaskName = stripName;
        list->textCUrrentEventName = stripEvent;
        clock->StartTimer();
        guests.Value = 100;
        SceneObject& wiring = scene.CreateObject("Wiring");
        // Listeners are bound by operation name. These strings must match the names under which
        // RowEvents registers its methods.
        AddListener(wiring, finished, *events, "Finished");
        AddListener(wiring, goofup, *events, "Goofup");
        AddListener(wiring, resolved, *events, "Resolved");
        AddListener(wiring, statue, *events, "Statue");
        AddListener(wiring, changed, *events, "Changed");
        auto made = std::make_unique<AudioClip>();
        made->id = "drum";
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                         16, 0, 0, 0, 1, 0, 1, 0, 4, 0, 0, 0, 4, 0, 0, 0, 1, 0, 8, 0,
                                         'd', 'a', 't', 'a', 2, 0, 0, 0, 128, 128};
        std::string error;
        made->LoadBytes(wav, "drum.wav", false, error);
        // The asset database takes over the clip; the fixture keeps a plain pointer, which the
        // sounds of all rows share.
        clip = static_cast<AudioClip*>(engine.Assets().Add(std::move(made)));
    }

    Volunteer& Person(const std::string& name)
    {
        people.push_back(std::make_unique<Volunteer>());
        people.back()->volunteerName = name;
        return *people.back();
    }
    Vendor& Supplier()
    {
        vendors.push_back(std::make_unique<Vendor>());
        return *vendors.back();
    }
    GoofUp& Mishap(const std::string& name, const std::string& knot, bool byPlayer)
    {
        goofUps.push_back(std::make_unique<GoofUp>());
        goofUps.back()->goofUpName = name;
        goofUps.back()->inkleKnotName = knot;
        goofUps.back()->isByPlayer = byPlayer;
        return *goofUps.back();
    }
    // A task starting on day 1 at 18:00 (S = 42 hours).
    Task& MakeTask(const std::string& name, float runTime, SERVICE_CATEGORIES service = SERVICE_CATEGORIES::Volunteer)
    {
        // Hour 42 is minute 2520, so a runTime of 2 puts the end at minute 2640. The task starts
        // without staff; a test that needs a staffed one adds people afterwards.
        tasks.push_back(std::make_unique<Task>());
        Task& t = *tasks.back();
        t.taskName = name;
        t.startDay = 1;
        t.startHour = 18;
        t.runnintTime = runTime;
        t.serviceType = service;
        return t;
    }

    // A row as the task list prefab lays it out, wired to the fixture's events.
    TaskUIListItem& Row(Task& task, int cutScenes = 1, int sounds = 0)
    {
        // The object sits under List and bears the task's name, so log lines that give a path
        // read, for example, List/Task.
        SceneObject& o = Child(listObject, task.taskName);
        auto* row = o.AddComponent<TaskUIListItem>();
        row->targetTask = &task;
        row->selectObjects = &selection;
        row->inGameMinute = &minute;
        row->noOfGuests = &guests;
        row->iconImage = Child(o, "Icon").AddComponent<Image>();
        row->bgImage = o.AddComponent<Image>();
        row->taskName = Child(o, "Name").AddComponent<Text>();
        row->description = Child(o, "Description").AddComponent<Text>();
        row->allocatedBudget = Child(o, "Budget").AddComponent<Text>();
        row->status = Child(o, "Status").AddComponent<Text>();
        row->date = Child(o, "Date").AddComponent<Text>();
        SceneObject& volunteerButton = Child(o, "VolunteerButton");
        Child(volunteerButton, "Caption").AddComponent<Text>();
        row->VolunteerButton = &volunteerButton;
        row->volunteerIcon = volunteerButton.AddComponent<Image>();
        SceneObject& vendorButton = Child(o, "VendorButton");
        // This caption sits on the button itself, while the volunteer button has it on a child.
        // Tests therefore find this one with GetComponent and the other with
        // GetComponentInChildren.
        vendorButton.AddComponent<Text>();
        row->VendorListButton = &vendorButton;
        row->vendorIcon = Child(vendorButton, "Icon").AddComponent<Image>();
        SceneObject& popup = Child(o, "Popup");
        popup.Hide();
        row->assingmentPanel = &popup;
        // Marker, phone and cut-scenes are created outside the row's object, so destroying the row
        // does not take them along.
        SceneObject& marker = scene.CreateObject("Marker " + task.taskName);
        marker.Hide();
        row->goofUpLocation = &marker;
        row->mobileNotification = &scene.CreateObject("Phone " + task.taskName);
        row->taskFinishedEvent = &finished;
        row->goofupHappend = &goofup;
        row->goofUpResolved = &resolved;
        row->disableStatueBringer = &statue;
        row->targetTaskChanged = &changed;
        for (int i = 0; i < cutScenes; ++i) {
            auto* timeline = scene.CreateObject("Cut " + std::to_string(i)).AddComponent<Timeline>();
            timeline->duration = 5;
            row->timelineOptions.emplace_back(timeline);
        }
        for (int i = 0; i < sounds; ++i) {
            auto* source = Child(o, "Sound " + std::to_string(i)).AddComponent<AudioSource>();
            source->clip = clip;
            // Looping keeps a started sound from running out, so one found silent was stopped by
            // the row or by the test.
            source->loop = true;
            row->eventSounds.emplace_back(source);
        }
        // Five different reds, so the background colour alone tells which state set it.
        row->notAssignedColor = Color{0.1f, 0, 0, 1};
        row->assignedColor = Color{0.2f, 0, 0, 1};
        row->oneTimeColor = Color{0.3f, 0, 0, 1};
        row->finishedColor = Color{0.4f, 0, 0, 1};
        row->haltedColor = Color{0.5f, 0, 0, 1};
        row->day = 9; // its own cut-scene never falls due unless a test says so
        list->taskItemsList.emplace_back(row);
        return *row;
    }
    // The task list's start: rows fill themselves from their tasks.
    void StartList() { engine.Step(Time::FixedDeltaTime()); }

    void At(TaskUIListItem& row, float m)
    {
        // The clock itself is not advanced, so a test may skip minutes or evaluate the same one
        // twice.
        minute.Value = m;
        row.UpdateUI();
    }
    // Evaluates once a minute over [from, to].
    void Minutes(TaskUIListItem& row, float from, float to)
    {
        // Whole minutes of this size are exact in a float, so 2521 to 2523 gives exactly three
        // evaluations. When from is above to, nothing is evaluated.
        for (float m = from; m <= to; m += 1.0f)
            At(row, m);
    }
    static std::string Label(const Ref<Text>& t) { return t ? t->text : "(none)"; }
    int Count(const std::string& line) const
    {
        // Only lines equal to the whole text count, and only those logged since the last
        // Log::Clear.
        return static_cast<int>(std::count(Log::Lines().begin(), Log::Lines().end(), line));
    }
    // Indexing the map yields 0 for an event that was never raised, so tests can ask for any name.
    int Raised(const char* name) { return events->raised[name]; }
};

} // namespace pandal::test
