// Careful play: a player who knows the festival. On the scheduling day it
// opens the task list and puts each task's right volunteers on it through the
// volunteer list and the budget slider, and orders enough veg food for the
// guests; on the festival days it talks to every marked character, answers
// well, solves the puzzles and carries on after each day.
#include <algorithm>
#include <cmath>

#include "bot/Autoplay.h"
#include "core/FloatVarriable.h"
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "panels/FoodItemUI.h"
#include "panels/ShopUI.h"
#include "panels/TaskBudgetSetter.h"
#include "panels/VendorListItemUI.h"
#include "panels/VolunteerListItemUI.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/world/Camera.h"
#include "puzzles/DragAndDrop_.h"
#include "puzzles/ImagePuzzleParent.h"
#include "puzzles/PuzzleImage.h"
#include "puzzles/piecesScript.h"
#include "sim/AllTaskUI.h"
#include "sim/TaskMaster.h"
#include "sim/TaskUIListItem.h"

namespace pandal {

namespace {

template <typename T>
std::vector<T*> All(Scene* scene)
{
    std::vector<T*> out;
    if (scene)
        for (Component* c : scene->FindComponents(T::StaticType()))
            out.push_back(static_cast<T*>(c));
    return out;
}

bool Has(const std::vector<Ref<Volunteer>>& list, const Volunteer* volunteer)
{
    for (const Ref<Volunteer>& v : list)
        if (v.Get() == volunteer)
            return true;
    return false;
}

SelectedObjects* Selection(Engine& engine) { return engine.Assets().Find<SelectedObjects>("selectedObjects"); }

} // namespace

void Autoplay::PlayCareful()
{
    if (PlayCommon() || ReadDialogue(true) || SolveQuiz() || SolveJigsaw() || OrderFood() || SetBudget() ||
        PickVolunteer() || PickVendor() || PlanTasks() || WalkToMarkedCharacter() || StartClock())
        return;
    Wait(2.0f);
}

bool Autoplay::NeedsStaff(const Task& task) const
{
    for (const Ref<Volunteer>& v : task.correctVolunteers)
        if (v && !Has(task.assignedVolunteers, v.Get()))
            return true;
    return false;
}

// A task takes the stage only with a vendor of its kind, unless volunteers are all it needs.
bool Autoplay::NeedsVendor(const Task& task) const
{
    return (task.serviceType != SERVICE_CATEGORIES::Volunteer && task.assignedVendors.empty()) || NeedsFood(task);
}

bool Autoplay::NeedsFood(const Task& task) const
{
    return task.serviceType == SERVICE_CATEGORIES::Food &&
           (task.assignedVendors.empty() || static_cast<float>(task.noOfItemsOrdered) <= Shared("noOfGuests"));
}

// ---- Puzzles ----------------------------------------------------------------------

// The picture quiz: the right pictures on, the others off, then check; a verdict
// on screen is read and closed.
bool Autoplay::SolveQuiz()
{
    for (ImagePuzzleParent* quiz : All<ImagePuzzleParent>(engine.CurrentScene())) {
        if (!quiz->Owner().IsActiveInHierarchy())
            continue;
        for (const Ref<SceneObject>* verdict : {&quiz->panelCorrect, &quiz->panleWrong})
            if (SceneObject* panel = verdict->Get(); panel && panel->IsActiveInHierarchy()) {
                std::vector<Component*> buttons;
                panel->FindComponentsInChildren(Button::StaticType(), buttons, false);
                for (Component* b : buttons)
                    if (Reachable(b->Owner())) {
                        Tap(b->Owner());
                        return true;
                    }
            }
        for (const Ref<PuzzleImage>& picture : quiz->puzzleImages) {
            const PuzzleImage* image = picture.Get();
            const Toggle* toggle = image ? image->correctToggle.Get() : nullptr;
            if (toggle && toggle->isOn != image->isCorrectImage && Reachable(toggle->Owner())) {
                Tap(toggle->Owner());
                return true;
            }
        }
        if (SceneObject* check = quiz->Owner().FindPath("Box/Check"); check && Reachable(*check)) {
            Tap(*check);
            return true;
        }
    }
    return false;
}

// The jigsaw: each loose piece dragged onto its place, then the verdict closed.
bool Autoplay::SolveJigsaw()
{
    for (DragAndDrop_* jigsaw : All<DragAndDrop_>(engine.CurrentScene())) {
        if (!jigsaw->Owner().IsActiveInHierarchy())
            continue;
        std::vector<Component*> buttons;
        jigsaw->Owner().FindComponentsInChildren(Button::StaticType(), buttons, false);
        for (Component* b : buttons)
            if (Reachable(b->Owner())) {
                Tap(b->Owner());
                return true;
            }
        const Camera* camera = jigsaw->jigsawCamera.Get();
        if (!camera)
            return false;
        for (const Ref<piecesScript>& p : jigsaw->puzzlePieces) {
            const piecesScript* piece = p.Get();
            if (!piece || piece->InRightPosition || !piece->Owner().IsActiveInHierarchy())
                continue;
            Vec2 screen = ScreenSize();
            Drag(camera->WorldToScreenPoint(piece->Owner().WorldPosition(), screen),
                 camera->WorldToScreenPoint(piece->RightPosition, screen), 6);
            return true;
        }
    }
    return false;
}

// ---- Panels -----------------------------------------------------------------------

// The shop: veg dishes only, ten at a time, until there is more than a plate a guest.
bool Autoplay::OrderFood()
{
    if (!PanelShown("Panels/Shop"))
        return false;
    ShopUI* shop = Find("Panels/Shop")->GetComponent<ShopUI>();
    SelectedObjects* selection = Selection(engine);
    Task* task = selection ? selection->selectedTask.Get() : nullptr;
    SceneObject* close = FindReachable("Panels/Shop/Box/Close");
    if (!shop || !task || !NeedsFood(*task)) {
        if (close)
            Tap(*close);
        return close != nullptr;
    }
    float guests = Shared("noOfGuests");
    int inCart = 0;
    FoodItemUI* veg = nullptr;
    for (const Ref<FoodItemUI>& item : shop->foodItems)
        if (FoodItemUI* row = item.Get()) {
            inCart += row->inCart;
            const Food* food = row->targetFood.Get();
            if (food && !food->isVeg && row->inCart > 0 && row->minusButton && Reachable(row->minusButton->Owner())) {
                Tap(row->minusButton->Owner());
                return true;
            }
            if (food && food->isVeg && !veg)
                veg = row;
        }
    if (static_cast<float>(inCart) <= guests && veg) {
        if (TapOrScroll(veg->Owner().FindPath("PlusTen"), "Panels/Shop/Box/List", veg->Owner()))
            return true;
    }
    if (TapReachable({"Panels/Shop/Box/Order"}))
        return true;
    if (close)
        Tap(*close);
    return close != nullptr;
}

// The budget panel: the slider dragged to the task's sweet spot, then confirmed.
bool Autoplay::SetBudget()
{
    if (!PanelShown("Panels/BudgetPanel")) {
        budgetDrags = 0;
        return false;
    }
    TaskBudgetSetter* setter = Find("Panels/BudgetPanel")->GetComponent<TaskBudgetSetter>();
    SelectedObjects* selection = Selection(engine);
    Task* task = selection ? selection->selectedTask.Get() : nullptr;
    Slider* slider = setter ? setter->budgetSlider.Get() : nullptr;
    if (slider && task && budgetDrags < 3) {
        const RectTransform* track = slider->Owner().GetComponent<RectTransform>();
        const RectTransform* handle = slider->handleRect.Get();
        float span = slider->maxValue - slider->minValue;
        float target = std::clamp(task->budgetSweetSpot, slider->minValue, slider->maxValue);
        if (track && handle && span > 0.0f && std::fabs(slider->value - target) > span * 0.01f) {
            const Rect& r = track->ScreenRect();
            // From where the value stands now, so a track whose ends are inset still converges.
            Vec2 from = handle->ScreenRect().Center();
            Vec2 to{from.x + (target - slider->value) / span * r.width, from.y};
            ++budgetDrags;
            Drag(from, to, 6);
            return true;
        }
    }
    return TapReachable({"Panels/BudgetPanel/Box/Confirm"});
}

// The volunteer list: the selected task's next right volunteer, else close it.
bool Autoplay::PickVolunteer()
{
    if (!PanelShown("Panels/VolunteerList"))
        return false;
    SelectedObjects* selection = Selection(engine);
    Task* task = selection ? selection->selectedTask.Get() : nullptr;
    const Volunteer* wanted = nullptr;
    if (task)
        for (const Ref<Volunteer>& v : task->correctVolunteers)
            if (v && !Has(task->assignedVolunteers, v.Get())) {
                wanted = v.Get();
                break;
            }
    if (wanted)
        for (VolunteerListItemUI* row : All<VolunteerListItemUI>(engine.CurrentScene())) {
            if (row->targetVolunteer.Get() != wanted || !row->assignButton)
                continue;
            if (TapOrScroll(&row->assignButton->Owner(), "Panels/VolunteerList/Box/List", row->Owner()))
                return true;
        }
    return TapReachable({"Panels/VolunteerList/Box/Close"});
}

// The vendor list: the selected task gets a vendor of its kind, a food task a
// kitchen that cooks veg; else it is closed.
bool Autoplay::PickVendor()
{
    if (!PanelShown("Panels/VendorList"))
        return false;
    SelectedObjects* selection = Selection(engine);
    Task* task = selection ? selection->selectedTask.Get() : nullptr;
    if (task && NeedsVendor(*task))
        for (VendorListItemUI* row : All<VendorListItemUI>(engine.CurrentScene())) {
            const Vendor* vendor = row->targetVendor.Get();
            if (!vendor || !row->assignButton || !row->Owner().IsActiveInHierarchy())
                continue;
            bool cooksVeg = false;
            for (const Ref<Food>& food : vendor->sellingItems)
                cooksVeg |= food && food->isVeg;
            if (NeedsFood(*task) && !cooksVeg)
                continue;
            if (TapOrScroll(&row->assignButton->Owner(), "Panels/VendorList/Box/List", row->Owner()))
                return true;
        }
    return TapReachable({"Panels/VendorList/Box/Close"});
}

// The task list: the first task still short of its people or its food is
// picked, and its row's popup leads to the list that supplies it.
bool Autoplay::PlanTasks()
{
    TaskMaster* clock = Clock();
    Task* next = nullptr;
    if (clock)
        for (const Ref<Task>& t : clock->allTasks)
            if (Task* task = t.Get(); task && (NeedsStaff(*task) || NeedsVendor(*task))) {
                next = task;
                break;
            }
    bool listShown = PanelShown("Tasks/TaskList");
    if (!next || Shared("dayCount") != 0.0f) {
        SceneObject* close = listShown ? FindReachable("Tasks/TaskList/Header/Close") : nullptr;
        if (close)
            Tap(*close);
        return close != nullptr;
    }
    if (!listShown)
        return TapReachable({"HUD/Controls/Stack/PlanTasks", "HUD/TopBar/ChecklistButton"});
    for (TaskUIListItem* row : All<TaskUIListItem>(engine.CurrentScene())) {
        if (row->targetTask.Get() != next)
            continue;
        SceneObject* popup = row->assingmentPanel.Get();
        if (popup && popup->IsActiveInHierarchy()) {
            SceneObject* option = popup->FindPath(NeedsStaff(*next) ? "Volunteers" : "Vendors");
            if (option && Reachable(*option)) {
                Tap(*option);
                return true;
            }
        }
        if (TapOrScroll(&row->Owner(), "Tasks/TaskList/Viewport", row->Owner()))
            return true;
    }
    return false;
}

bool Autoplay::StartClock()
{
    TaskMaster* clock = Clock();
    if (!clock || clock->isTimerOn || Shared("dayCount") != 0.0f)
        return false;
    SceneObject* start = FindReachable("HUD/Controls/Stack/StartClock");
    if (start)
        Tap(*start);
    return start != nullptr;
}

} // namespace pandal
