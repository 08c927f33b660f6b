// Runtime error: diverting to a variable that holds a number, not a divert target.
VAR where = 5
The map is wrong.
-> go(where)
=== go(-> target) ===
-> target
