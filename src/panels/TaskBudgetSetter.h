#pragma once
// The budget panel: the player sets the selected task's budget on a slider
// (whole euros from 50 up to the festival's total budget) and confirms, which
// puts the selected volunteer on the task, makes them busy and sets the
// task's allocation. The money spent and the task's status are not touched.
// The slider keeps its position from one opening to the next.
// An optional label beside the amount shows what the budget keeps when every
// task is given its allocation, this one at the slider's value.
#include <vector>

#include "core/FloatVarriable.h"
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Slider;
class Text;

class TaskBudgetSetter final : public Component {
    PANDAL_TYPE(TaskBudgetSetter)

    static constexpr float minimumBudget = 50.0f;

    Ref<SelectedObjects> selectedObjects;
    Ref<Text> budgetText;
    Ref<Slider> budgetSlider;
    Ref<TGameEvent> newVouleneerAssigned;
    Ref<FloatVarriable> totalBudget;
    // Optional, for the money left.
    Ref<Text> leftText;
    Ref<FloatVarriable> budgetSpent;
    std::vector<Ref<Task>> allTasks;

    void OpenTaskBudgetPanel();
    void UpdateBudget(float value);
    void AssignVoulentter();
    void CloseTaskBudgetPanel();

private:
    void WriteLeft(float value);
};

} // namespace pandal
