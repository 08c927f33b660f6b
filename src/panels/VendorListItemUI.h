#pragma once
// One vendor row: icon, name, speciality and arrival time, filled before the
// first frame. While a task is selected its assign button is usable only when
// the vendor is not yet on that task. Choosing the row opens the vendor's
// shop when it sells food, and otherwise puts the vendor in the task's first
// vendor slot at once, which also takes up a task that a goof-up halted.
// An optional price label says what the vendor costs before it is chosen:
// the range of its menu's prices, or that the task's budget pays for it.
#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Button;
class Image;
class Text;

class VendorListItemUI final : public Component {
    PANDAL_TYPE(VendorListItemUI)

    Ref<Vendor> targetVendor;
    Ref<SelectedObjects> selectedObjects;
    Ref<TGameEvent> newVendorAssinged;
    Ref<TGameEvent> openShop;
    Ref<TGameEvent> goofupResolved;
    Ref<Image> iconImage;
    Ref<Text> vendorName;
    Ref<Text> description;
    Ref<Text> ETA;
    Ref<Button> assignButton;
    Ref<Text> priceText; // optional

    void SetupUI(Ref<Vendor> vendor);
    void UpdateUI();
    void Selected();
    void AttemptOpenShop();
    void AssignVendor();
    void CheckIfGoofUpResolved();

    void OnStart() override;
    void OnFrame() override;

private:
    // The selected task, or null with the fault logged.
    Task* SelectedTask() const;
    void PutInFirstSlot(Task& task);
    void WriteArrival(const Vendor& vendor);
    void WritePrice(const Vendor& vendor);
    void RaiseAssigned();

    // Nothing sets it, so a direct assignment allocates 0.
    float costValue = 0.0f;
    bool loggedFrameFault = false;
};

} // namespace pandal
