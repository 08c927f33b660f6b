#pragma once
// The desktop front end: an SDL2 window with a GL ES 2 (or GL 2.1) context,
// mouse, touch and wheel into the input system, OpenAL sound.
//   pandal [--scene NAME] [--content DIR] [--seed N] [--width W --height H]
//          [--screenshot FILE --frames N] [--script FILE] [--gl21]
// With --screenshot it steps N frames of 1/60 s, writes the last one as a PNG and exits.
// --script runs a headless driver script first, where "screenshot FILE" writes the
// screen as the script has left it.
// --gl21 asks for desktop GL 2.1 at once, the fallback for drivers without ES 2.

namespace pandal {

int RunDesktop(int argc, char** argv);

} // namespace pandal
