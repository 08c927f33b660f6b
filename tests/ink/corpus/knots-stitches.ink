// Knots and stitches: diverts between them, a knot's first stitch, and DONE/END.
// variant leave: --choices 2
Welcome to the pandal grounds.
-> gate

=== gate ===
The gate is painted saffron.
* [Walk in] -> grounds
* [Look at the lights] -> gate.lights
* [Leave] -> leave

= lights
Strings of bulbs blink in rows.
-> grounds.stage

=== grounds ===
= entry
You step onto the grounds.
-> stage
= stage
The stage is ready for the evening.
-> END

=== leave ===
You turn back home.
-> END
