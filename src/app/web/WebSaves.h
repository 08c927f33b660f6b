#pragma once
// The web's saved festival, in the page's localStorage: one item, replaced
// whole by each write (a write the browser refuses leaves the last good save
// in place), and the page going to the background (hidden, or being left).
#include <functional>
#include <memory>

namespace pandal {

class SaveStore;

std::unique_ptr<SaveStore> MakeWebSaveStore();
// Calls goToBackground when the page is hidden or left (visibilitychange, pagehide).
void ListenForBackground(std::function<void()> goToBackground);

} // namespace pandal
