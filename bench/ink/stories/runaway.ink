// A loop that never finishes a line: it runs the whole step budget.
VAR x = 0
-> loop
== loop ==
~ x = x + 1
-> loop
