#pragma once
// A fault on the page never leaves a frozen frame: a C++ exception that
// escapes a frame stops the loop, names its type and message on the console
// and asks the page to tell the player (Module.onFault). Aborts reach the page
// through Module.onAbort.

namespace pandal {

// Runs one frame; on an escaping exception, reports it. False once the game
// has stopped: the frame loop ends there.
bool RunFrameGuarded(void (*frame)());

} // namespace pandal
