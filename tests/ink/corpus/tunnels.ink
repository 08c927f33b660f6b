// Tunnels: plain, nested, with parameters, returning with ->-> to another place, and tunnels onwards.
VAR trips = 0
Before the tunnels.
-> wash_hands ->
Back at the start.
-> greet("Didi") -> greet("Dada") ->
-> outer ->
After the nested tunnel.
-> detour ->
This line is skipped by the detour.
=== wash_hands ===
You wash your hands at the tap.
~ trips++
->->
=== greet(who) ===
"Namaskar, {who}."
~ trips++
->->
=== outer ===
Outer begins.
-> inner ->
Outer ends.
->->
=== inner ===
Inner runs.
* [Pause] You pause.
* [Hurry] You hurry.
- Inner returns.
->->
=== detour ===
A detour away from the story.
->-> elsewhere
=== elsewhere ===
Elsewhere after {trips} tunnel trips.
-> wash_hands -> finish
=== finish ===
Finished.
-> END
