#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/PointerRouter.h"

namespace pandal {

PANDAL_REGISTER(Button, Selectable)
{
    type.Field("onClick", &Button::onClick).Field("exclusive", &Button::exclusive).Operation("Press", &Button::Press);
}

Button::ListenerId Button::AddListener(std::function<void()> listener)
{
    ListenerId id = nextId++;
    listeners.push_back(Listener{id, std::move(listener)});
    return id;
}

bool Button::RemoveListener(ListenerId id)
{
    auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners.end())
        return false;
    listeners.erase(it);
    return true;
}

void Button::RemoveAllListeners() { listeners.clear(); }

void Button::Press()
{
    if (cycleStopped)
        return;
    if (pressDepth >= maxPressDepth) {
        LogFieldFault("onClick", ("presses its own button again " + std::to_string(maxPressDepth) +
                                  " deep; the cycle is stopped")
                                     .c_str());
        cycleStopped = true;
        return;
    }
    // A click may load another scene and so destroy this button: count the
    // depth back only while it still exists.
    Ref<Button> self(this);
    ++pressDepth;
    PressOnce();
    if (self && --pressDepth == 0)
        cycleStopped = false;
}

void Button::PressOnce()
{
    Ref<Button> self(this);
    onClick.Run();
    // The listeners of the click's start, each still checked before it runs; the
    // function is copied so that removing it while it runs leaves it intact.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners)
        ids.push_back(l.id);
    for (ListenerId id : ids) {
        if (!self || cycleStopped)
            return;
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners.end())
            continue;
        std::function<void()> call = it->call;
        if (call)
            call();
    }
}

void Button::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    if (!IsInteractable())
        return;
    if (exclusive)
        if (Engine* engine = GetEngine())
            if (PointerRouter* router = engine->GetSystem<PointerRouter>(); router && !router->ClaimExclusiveClick())
                return;
    AnnounceClick();
    Press();
}

} // namespace pandal
