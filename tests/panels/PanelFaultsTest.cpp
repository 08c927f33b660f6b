/*
 * Calls panel operations on components with missing references and checks the log line that each
 * one leaves. Every case builds its component on a new object, runs one operation and then lets
 * the engine step a few frames, so faults in per-frame work show up as well. The cases share one
 * selection and one task, so a case that changes either must put it back before it returns. Each
 * case wires just enough to get past the earlier checks and reach the reference it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/SelectedObjects.h"
#include "panels/AllVendorListUI.h"
#include "panels/AssignedStaffUI.h"
#include "panels/FoodItemUI.h"
#include "panels/ShopUI.h"
#include "panels/TaskBudgetSetter.h"
#include "panels/TaskDetailsUI.h"
#include "panels/VendorListItemUI.h"
#include "panels/VolunteerListItemUI.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal {
namespace {

// Panels with nothing wired: every operation and a few frames run without a
// crash, and each missing reference a rule needs is named in one log line.
TEST(PanelFaults, MissingReferencesAreLoggedNotFollowed)
{
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.NewEmptyScene("faults");
    SelectedObjects selection; // nothing selected in it
    Task task;

    // run adds the component and calls it; line is the complete log line expected, with the
    // object's name in it.
    struct Case {
        std::function<void(SceneObject&)> run;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[](SceneObject& o) { o.AddComponent<TaskDetailsUI>()->ShowTaskDetails(); },
         "TaskDetailsUI on Probe: PanelGroup is not on its object"},
        {[&](SceneObject& o) {
             auto* d = o.AddComponent<TaskDetailsUI>();
             // With the selection itself set, the check moves one step on, to the task missing
             // inside it. Other cases below use the same selection for this purpose.
             d->selectedObjects = &selection;
             d->ShowTaskDetails();
         },
         "TaskDetailsUI on Probe: selectedObjects.selectedTask is not set"},
        {[&](SceneObject& o) {
             auto* d = o.AddComponent<TaskDetailsUI>();
             // Set directly, so the call gets past the task and stops at the missing parent.
             d->targetTask = &task;
             d->ShowSections();
         },
         "TaskDetailsUI on Probe: staffsUIParent is not set"},
        {[&](SceneObject& o) {
             auto* d = o.AddComponent<TaskDetailsUI>();
             d->targetTask = &task;
             // The probe object serves as the parent, because the call has to get as far as the
             // list of staff.
             d->staffsUIParent = &o;
             task.assignedVolunteers.emplace_back(); // an empty entry
             d->ShowSections();
             // Cleared before the frames run and before later cases reuse the task, so the empty
             // entry is seen by this one call only.
             task.assignedVolunteers.clear();
         },
         "TaskDetailsUI on Probe: targetTask lists a staff member that is not set"},
        {[](SceneObject& o) { o.AddComponent<AssignedStaffUI>()->UpdateUI(); },
         "AssignedStaffUI on Probe: targetStaff is not set"},
        {[](SceneObject& o) { o.AddComponent<VolunteerListItemUI>(); }, "VolunteerListItemUI on Probe: targetVolunteer is not set"},
        {[](SceneObject& o) { o.AddComponent<VolunteerListItemUI>()->UnassignVolunteer(); },
         "VolunteerListItemUI on Probe: selectedObjects is not set"},
        {[](SceneObject& o) { o.AddComponent<VolunteerListItemUI>()->InitiateAssignVolunteer(); },
         "VolunteerListItemUI on Probe: openTaskBugetSetPanel is not set"},
        {[](SceneObject& o) { o.AddComponent<TaskBudgetSetter>()->OpenTaskBudgetPanel(); },
         "TaskBudgetSetter on Probe: budgetSlider is not set"},
        {[&](SceneObject& o) {
             auto* b = o.AddComponent<TaskBudgetSetter>();
             b->selectedObjects = &selection;
             b->AssignVoulentter();
         },
         "TaskBudgetSetter on Probe: selectedObjects.selectedTask is not set"},
        {[](SceneObject& o) { o.AddComponent<TaskBudgetSetter>()->UpdateBudget(5.0f); },
         "TaskBudgetSetter on Probe: budgetText is not set"},
        {[&](SceneObject& o) {
             auto* r = o.AddComponent<VendorListItemUI>();
             r->selectedObjects = &selection;
             r->AssignVendor();
         },
         "VendorListItemUI on Probe: selectedObjects.selectedTask is not set"},
        {[](SceneObject& o) { o.AddComponent<VendorListItemUI>()->Selected(); },
         "VendorListItemUI on Probe: selectedObjects is not set"},
        {[&](SceneObject& o) {
             auto* l = o.AddComponent<AllVendorListUI>();
             l->selectedObjects = &selection;
             l->UpdateList();
         },
         "AllVendorListUI on Probe: selectedObjects.selectedTask is not set"},
        {[&](SceneObject& o) {
             auto* l = o.AddComponent<AllVendorListUI>();
             l->selectedObjects = &selection;
             // A real task is needed here, or the call would stop at the missing selectedTask as
             // in the case above.
             selection.selectedTask = &task;
             l->allVendorListItems.emplace_back();
             l->UpdateList();
             // The ShopUI case further down expects no task to be selected, so the shared
             // selection must be empty again.
             selection.selectedTask = Ref<Task>();
         },
         "AllVendorListUI on Probe: allVendorListItems lists a row that is not set"},
        {[](SceneObject& o) { o.AddComponent<ShopUI>()->ShowItems(); }, "ShopUI on Probe: selectedObjects is not set"},
        {[&](SceneObject& o) {
             auto* s = o.AddComponent<ShopUI>();
             s->selectedObjects = &selection;
             s->OrderCart();
         },
         "ShopUI on Probe: selectedObjects.selectedTask is not set"},
        {[](SceneObject& o) { o.AddComponent<FoodItemUI>()->AddToCart(-3); }, "FoodItemUI on Probe: updateCart is not set"},
        {[](SceneObject& o) { o.AddComponent<FoodItemUI>()->SetUI(Ref<Food>()); }, "FoodItemUI on Probe: targetFood is not set"},
    };
    for (const Case& c : cases) {
        // Cleared before the component is added, since some cases do nothing but add one, and
        // their line may come from that or from the frames after it.
        Log::Clear();
        // The name is part of each expected line, so it must stay "Probe".
        SceneObject& probe = scene.CreateObject("Probe");
        c.run(probe);
        // Several frames are needed to catch a refresh that would repeat its line each time.
        for (int i = 0; i < 3; ++i)
            engine.Step(Time::FixedDeltaTime());
        const auto& lines = Log::Lines();
        // Other lines may be logged too; the expected one only has to be among them, matched in
        // full.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
        // Per-frame refreshes name a fault once, not every frame.
        for (const std::string& line : lines)
            EXPECT_LE(std::count(lines.begin(), lines.end(), line), 1) << line;
        // Removed at once, so that this panel's per-frame work cannot write into the next case's
        // log.
        scene.DestroyNow(probe);
    }
}

} // namespace
} // namespace pandal
