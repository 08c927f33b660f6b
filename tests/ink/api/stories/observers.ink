// Observed variables changing in every way a line can change them.
VAR a = 0
VAR b = 0
VAR c = "x"
Start.
~ a = 0
Same value line.
~ a = 3
~ a = 0
Changed and back.
~ b = 1
~ a = 1
~ c = "y"
Three changed.
~ a = 2
Glued <>
~ a = 3
 on.
~ temp t = 5
-> knot
=== knot ===
Knot {a}.
+ [Go] -> knot2
=== knot2 ===
~ b = 7
Two.
-> END
=== function bump() ===
~ a = a + 100
Bumped.
~ return a
