/*
 * Turns pointer events into presses of the button. A click, or a hold long enough to repeat, is
 * announced and then goes to Press, which guards against nesting around PressOnce; code calling
 * Press directly skips both the announcement and the interactable check. OnPointerDown starts the
 * hold that OnFrame times, and repeated tells the click that ends a repeating hold to do nothing.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/ui/PointerRouter.h"

namespace pandal {

PANDAL_REGISTER(Button, Selectable)
{
    type.State("cycleStopped", &Button::cycleStopped)
        .State("held", &Button::held)
        .State("repeated", &Button::repeated)
        .State("heldFor", &Button::heldFor)
        .State("nextRepeatAt", &Button::nextRepeatAt);

    type.Field("onClick", &Button::onClick)
        .Field("exclusive", &Button::exclusive)
        .Field("repeatDelay", &Button::repeatDelay).Range(0, 10)
        .Field("repeatInterval", &Button::repeatInterval).Positive(10)
        .Operation("Press", &Button::Press);
}

Button::ListenerId Button::AddListener(std::function<void()> listener)
{
    // Ids count up from 1 and a removed one is not handed out again until the 32-bit count wraps,
    // so a stale id does not remove a later listener.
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
    // The outermost press enters at depth 0, so eight can be open at once and a ninth is refused.
    // The flag then makes each open PressOnce quit before its next listener.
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
    // The flag falls only when the outermost press ends; until then further presses return at
    // once, without another log line.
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
    // With listeners 1, 2 and 3, if 1 removes 2 and adds 4, the ids stay 1, 2, 3: 2 is no longer
    // found and is skipped, and 4 is not run.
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
    // Used up before the other checks, so it swallows one click even if the button has since
    // stopped being interactable.
    if (repeated) {
        repeated = false;
        return;
    }
    if (!IsInteractable())
        return;
    // Claimed only after the interactable check, so a disabled button does not use up the frame's
    // one exclusive click. Without an engine or router the click goes through.
    if (exclusive)
        if (Engine* engine = GetEngine())
            if (PointerRouter* router = engine->GetSystem<PointerRouter>(); router && !router->ClaimExclusiveClick())
                return;
    AnnounceClick();
    Press();
}

void Button::OnPointerDown(const PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    held = true;
    repeated = false;
    heldFor = 0.0f;
    nextRepeatAt = repeatDelay;
}

void Button::OnPointerUp(const PointerEvent& event)
{
    Selectable::OnPointerUp(event);
    held = false;
}

void Button::OnPointerExit(const PointerEvent& event)
{
    Selectable::OnPointerExit(event);
    held = false;
}

void Button::OnDisable()
{
    Selectable::OnDisable();
    // Otherwise a button disabled under the finger could go on repeating once enabled again.
    held = false;
}

void Button::OnFrame()
{
    Selectable::OnFrame();
    if (!held || repeatDelay <= 0.0f || !IsInteractable())
        return;
    Ref<Button> self(this);
    // Unscaled time, so repeats ignore the game's time scale. With a delay of 0.5 and an interval
    // of 0.1, a frame that brings heldFor to 0.75 clicks for 0.5, 0.6 and 0.7, leaving the next
    // due at 0.8.
    heldFor += Time::UnscaledDeltaTime();
    // A long frame catches up, but never by more than a few clicks.
    for (int i = 0; i < 5 && self && held && heldFor >= nextRepeatAt; ++i) {
        // The floor of 0.01 keeps the due time moving even for an interval of 0.
        nextRepeatAt += std::max(repeatInterval, 0.01f);
        repeated = true;
        AnnounceClick();
        Press();
    }
}

} // namespace pandal
