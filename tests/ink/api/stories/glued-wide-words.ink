// Tunnels 2000 deep; on the way back each level glues a 16 KB word onto one line,
// so the lookahead for glue reads an ever longer line.
VAR d = 0
VAR s = "a"
~ s = grow(s, 14)
-> down ->
-> END
== down ==
~ d = d + 1
{d < 2000: -> down ->}
<>{s}
->->
== function grow(t, k) ==
{k > 0:
  ~ return grow(t + t, k - 1)
}
~ return t
