/*
 * Keeps a set of toggles exclusive without storing a list: members are looked up in the scene for
 * each request. A toggle calls AnyTogglesOn before switching off and NotifyToggleOn after
 * switching on. Members are switched off through their own SetIsOn, so each change also updates
 * the mark and runs that toggle's responses.
 */
#include "platform/ui/ToggleGroup.h"

#include <vector>

#include "platform/Scene.h"
#include "platform/ui/Toggle.h"

namespace pandal {

PANDAL_REGISTER(ToggleGroup, Component)
{
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff).Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

namespace {
// Members are found by their group field; handles, since responses may destroy toggles.
std::vector<Ref<Toggle>> Members(const ToggleGroup& group)
{
    std::vector<Ref<Toggle>> out;
    if (Scene* scene = group.GetScene())
        for (Component* c : scene->FindComponents(Toggle::StaticType())) {
            auto* toggle = static_cast<Toggle*>(c);
            if (toggle->group.Get() == &group && toggle->IsActiveAndEnabled())
                out.emplace_back(toggle);
        }
    return out;
}
} // namespace

bool ToggleGroup::AnyTogglesOn(const Toggle* besides) const
{
    for (const Ref<Toggle>& t : Members(*this))
        if (t && t.Get() != besides && t->isOn)
            return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff()
{
    bool allowed = allowSwitchOff;
    // SetIsOn refuses to switch off the last toggle on, so the rule is lifted for the loop and put
    // back after it.
    allowSwitchOff = true;
    for (const Ref<Toggle>& t : Members(*this))
        if (Toggle* toggle = t.Get())
            toggle->SetIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& on)
{
    for (const Ref<Toggle>& t : Members(*this))
        if (Toggle* toggle = t.Get(); toggle && toggle != &on)
            toggle->SetIsOn(false);
}

} // namespace pandal
