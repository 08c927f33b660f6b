// A story that never stops talking: the player must cut it off at the step budget.
// variant short: --max-steps 25
// variant none: --max-steps 0
-> chant
=== chant ===
{~Jai|Joy|Jaya} Ma!
-> again
=== again ===
-> chant
