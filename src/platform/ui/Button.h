#pragma once
// A button: a click, while it is interactable, runs the authored onClick
// responses, then the listeners added at run time in the order they were
// added. A listener removed during a click (by itself or an earlier one) does
// not run in it; one added during a click waits for the next. A player's
// click is first announced (Selectable::AnnounceClick). Of the exclusive
// buttons (those that each open a panel) one click counts in a frame: two
// fingers lifted together on two of them open one panel, not two.
// With a repeat delay, a button held down that long clicks again every repeat
// interval until the finger lifts or leaves it; the lift then adds no click.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ResponseList.h"
#include "platform/ui/Selectable.h"

namespace pandal {

class Button : public Selectable, public PointerClickHandler {
    PANDAL_TYPE(Button)

    ResponseList onClick;
    bool exclusive = false;
    float repeatDelay = 0.0f; // seconds; 0 never repeats
    float repeatInterval = 0.1f;

    using ListenerId = std::uint32_t;
    ListenerId AddListener(std::function<void()> listener);
    // False when no listener has the id (removed already, or never added).
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners.size(); }

    // What a click does, for code that presses the button itself (ignores interactable).
    // A press nested in its own responses deeper than maxPressDepth is a cycle:
    // stopped with one log line, the outer presses end early.
    void Press();
    static constexpr int maxPressDepth = 8;

    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void PressOnce();

    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners;
    ListenerId nextId = 1;
    int pressDepth = 0;
    bool cycleStopped = false;
    bool held = false;
    bool repeated = false; // since the last press began
    float heldFor = 0.0f;
    float nextRepeatAt = 0.0f;
};

} // namespace pandal
