#pragma once
// A named signal any holder can raise. Every registered listener runs its
// responses before Raise returns, the last registered first.
#include <vector>

#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class TGameEventListener;

class TGameEvent final : public Asset {
    PANDAL_TYPE(TGameEvent)

    // Walks the live list from the end, reading it afresh at every step: a
    // response may unregister its own listener without disturbing the walk,
    // listeners registered during the raise are above the walk and wait for
    // the next one, and nested raises run to completion. Allocates nothing.
    // A raise nested in its own responses deeper than maxRaiseDepth is a cycle
    // in the wiring: it is stopped with one log line, the outer raises end early,
    // and the game goes on.
    void Raise();
    static constexpr int maxRaiseDepth = 8;
    void RegisterListener(TGameEventListener* listener);
    void UnregisterListener(TGameEventListener* listener);

    size_t ListenerCount() const { return listeners.size(); }

private:
    // Enabled listeners unregister when disabled (also before destruction), so
    // the weak handles here are a second guard, not the rule.
    std::vector<Ref<TGameEventListener>> listeners;
    int raiseDepth = 0;
    bool cycleStopped = false;
};

} // namespace pandal
