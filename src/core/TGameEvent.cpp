/*
 * Raises an event by walking the live listener vector backwards by index, while registering
 * appends to it and unregistering erases in place. raiseDepth counts the raises on the stack: with
 * eight in progress, a ninth sets cycleStopped, which ends each outer walk at its loop condition,
 * and the outermost raise clears it.
 */
#include "core/TGameEvent.h"

#include <algorithm>

#include "core/TGameEventListener.h"
#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(TGameEvent, Asset)
{
    type.State("listeners", &TGameEvent::listeners).State("cycleStopped", &TGameEvent::cycleStopped);
    type.Operation("Raise", &TGameEvent::Raise);
}

void TGameEvent::Raise()
{
    if (cycleStopped)
        return;
    if (raiseDepth >= maxRaiseDepth) {
        Log::Write("TGameEvent @" + id + ": raised again by its own responses " + std::to_string(maxRaiseDepth) +
                       " deep; the cycle is stopped");
        cycleStopped = true;
        return;
    }
    ++raiseDepth;
    const TGameEventListener* last = nullptr;
    for (long i = static_cast<long>(listeners.size()) - 1; i >= 0 && !cycleStopped; --i) {
        // Responses may have removed several listeners below the walk: skip to
        // the new end rather than read past it, without running again the one
        // that just ran.
        if (static_cast<size_t>(i) >= listeners.size()) {
            // With five listeners, if the one at index 4 removes three others, the next i is 3 but
            // the size is 2, so the walk resumes at index 1.
            i = static_cast<long>(listeners.size()) - 1;
            if (i < 0)
                break;
            if (listeners[static_cast<size_t>(i)].Get() == last)
                continue;
        }
        if (TGameEventListener* listener = listeners[static_cast<size_t>(i)].Get()) {
            last = listener;
            listener->OnEventRaised();
        }
    }
    if (--raiseDepth == 0)
        cycleStopped = false;
}

void TGameEvent::RegisterListener(TGameEventListener* listener) { listeners.emplace_back(listener); }

void TGameEvent::UnregisterListener(TGameEventListener* listener)
{
    // Erases the first match only; a listener that is not registered is ignored.
    Ref<TGameEventListener> wanted(listener);
    auto it = std::find(listeners.begin(), listeners.end(), wanted);
    if (it != listeners.end())
        listeners.erase(it);
}

} // namespace pandal
