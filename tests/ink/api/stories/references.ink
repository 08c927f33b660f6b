// Observed variables changed through reference parameters and in choice text.
VAR x = 0
VAR y = 0
Start.
~ inc(x)
~ inc(x)
Twice.
* [Buy {set(y)}] Bought.
- Done.
-> END
=== function inc(ref v) ===
~ v = v + 1
=== function set(ref v) ===
~ v = 5
~ return "now"
