#pragma once
// The chat and venue presenters: presenters whose stories act on the game
// through bound external functions and the observed "totalBudget". Each
// presenter lists its bindings once, in binding order; the same list serves
// the binding and the content checker.
// The budget has one keeper, the shared total less the money spent: every
// frame the story's "totalBudget" is set to it when it differs, so the
// header's label (through the observer) reads what the HUD reads.
#include <string>
#include <vector>

#include "core/FloatVarriable.h"
#include "core/TGameEvent.h"
#include "dialogue/InkPresenter.h"
#include "platform/ui/Text.h"

namespace pandal {

class BoundInkPresenter : public InkPresenter {
    PANDAL_TYPE(BoundInkPresenter)

    Ref<FloatVarriable> budgetSpent;
    // Optional: the shared total budget, for the money left.
    Ref<FloatVarriable> totalBudget;
    Ref<TGameEvent> newVolunteerAssigned;
    Ref<TGameEvent> openVoulenteerList;
    Ref<TGameEvent> openVendorList;
    Ref<TGameEvent> goofUpResolved;
    Ref<Text> budgetText;

    void SetBudgetUi(int newValue);

    using Function = ink::Value (*)(BoundInkPresenter& self, const std::vector<ink::Value>& arguments);
    struct Binding {
        const char* name;
        Function function;
    };
    // In binding order.
    virtual const std::vector<Binding>& Bindings() const = 0;
    std::vector<std::string> BoundFunctionNames() const override;
    void OnStart() override;
    void OnFrame() override;

protected:
    using InkPresenter::InkPresenter;
    void InstallBindings() override;

    // ---- What both presenters' bindings do
    static int Amount(const std::vector<ink::Value>& arguments);
    std::string SelectedTaskName();
    std::string SelectedVolunteerName();
    void AssignTask();
    void PayMoney(int amount);
    void Raise(const Ref<TGameEvent>& event, const char* field);
    // The selected task or volunteer, or null after one log line naming what is missing.
    Task* SelectedTask(const char* binding);
    Volunteer* SelectedVolunteer(const char* binding);

private:
    // The money left, whole euros, into the story (and so the label); false without the two variables.
    bool SyncBudget();
};

} // namespace pandal
