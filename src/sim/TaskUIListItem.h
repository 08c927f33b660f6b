#pragma once
// One row of the task list, which also runs its task. Each evaluation
// (UpdateUI, normally at every in-game minute) derives the task's status from
// the minute and the staffing and shows it; in the first hour after the start
// the row begins the task once (title strip, object switches, a cut-scene
// picked by the lead volunteer, the clock stopped), plays its sounds, and
// finishes it when its time is up. The row also holds the task's goof-up
// rules: the scripted check and strike, the car-breakdown hand-over on the
// fixed step, the marker clearing, and the food check (TaskUIListItemGoofUps.cpp).
//
// Sections (TaskUIListItem.cpp): setup and staff; evaluation; beginning and
// finishing; selection; helpers.
#include <cstdint>
#include <vector>

#include "core/FloatVarriable.h"
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace pandal {

class AllTaskUI;
class AudioSource;
class Image;
class Text;
class Timeline;

class TaskUIListItem final : public Component {
    PANDAL_TYPE(TaskUIListItem)

    // The statue task's beginning takes its bringer off the map.
    static constexpr const char* statueTaskName = "Bringing the Durga statue from the storage";
    // The goof-up whose conversation opens by itself, and after how many fixed steps.
    static constexpr const char* carGoofUpName = "Car Broke Down";
    static constexpr std::int32_t handOverSteps = 60;
    // Running evaluations before the scripted goof-up may strike, and before sounds start.
    static constexpr std::int32_t goofUpFromCheck = 6;
    static constexpr std::int32_t soundsFromCheck = 4;

    Ref<Task> targetTask;
    Ref<SelectedObjects> selectObjects;
    Ref<FloatVarriable> inGameMinute;
    Ref<Image> iconImage;
    Ref<Image> bgImage;
    Ref<Text> taskName;
    Ref<Text> description;
    Ref<Text> allocatedBudget;
    Ref<Text> status;
    Ref<Text> date;
    Ref<SceneObject> VolunteerButton;
    Ref<SceneObject> VendorListButton;
    Ref<Image> volunteerIcon;
    Ref<Image> vendorIcon;
    Ref<SceneObject> assingmentPanel;
    Ref<TGameEvent> targetTaskChanged;
    Ref<TGameEvent> goofUpResolved;
    Ref<TGameEvent> taskFinishedEvent;
    Ref<TGameEvent> disableStatueBringer;
    std::vector<Ref<SceneObject>> disableList;
    std::vector<Ref<SceneObject>> enablesList;
    std::vector<Ref<Timeline>> timelineOptions;
    Ref<Timeline> animationHandler;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t min = 0;
    std::vector<Ref<AudioSource>> eventSounds;
    Color notAssignedColor;
    Color assignedColor;
    Color oneTimeColor;
    Color finishedColor;
    Color haltedColor;
    bool debugOn = false;
    bool alreadyStarted = false;
    bool animationDone = false;

    // Goof-ups.
    Ref<TGameEvent> goofupHappend;
    Ref<Volunteer> panditJi;
    Ref<FloatVarriable> noOfGuests;
    Ref<SceneObject> goofUpLocation;
    Ref<SceneObject> mobileNotification;
    bool goofedUpAllReady = false;

    // Carried.
    Ref<FloatVarriable> dayCount;
    Ref<SceneObject> voluenteerIconPrefab;
    Ref<SceneObject> workingLocation;
    bool isLoop = false;

    void OnFixedStep() override;

    void SetupUI(Ref<Task> _task);
    void UpdateUI();
    void SetStatus();
    void ShowDate();
    void ShowStaffs();
    // ShowStaffs on the selected task's row only: staff changes are announced
    // to every row, and only the row whose task got the staff may resume.
    void ShowStaffsIfSelected();
    void CheckAnimationTime();
    void ShowTaskName();
    void FinishTask();
    void VolunteerEffectProgress(Ref<Task> _t);
    void VendorEffectProgress(Ref<Task> _t);
    void Selected();
    void OpenClosePopup();
    void DoneManaging();
    void CheckAndDisableGoofupMarker();

    // Row-internal checks; they always answer false. The food check runs inside
    // the evaluation; nothing runs the random one.
    bool CheckForRandomGoofUp(Ref<Task> t);
    bool CheckForPlayerGoofup(Ref<Task> t);

private:
    void ScriptedGoofUpCheck(Task& task);
    void GoofUpGappend(Task& task);
    // A goof-up's halt: halt, select, mark, announce. The scripted goof-ups are
    // logged by name and take a missing marker silently; the drawn ones of the
    // random and food checks name a missing marker.
    void HaltWith(Task& task, GoofUp* goofUp, bool markAsGoofUp, bool scripted = false);
    void PlayOpeningCutScene(Task& task);
    AllTaskUI* TaskList() const;
    Volunteer* LeadVolunteer(const Task& task, const char* need) const;
    void Raise(const Ref<TGameEvent>& event, const char* field) const;
    void SetLabel(const Ref<Text>& label, const char* field, const std::string& value) const;
    void ShowCaption(const Ref<SceneObject>& button, const char* field, bool shown) const;
    void SetIcon(const Ref<Image>& icon, const char* field, Sprite* sprite) const;
    void Paint(const Color& color) const;

    std::int32_t tick = 0;
    std::int32_t tick2 = 0;
    bool started = false;
};

} // namespace pandal
