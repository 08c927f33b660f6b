// Tunnels nested deep; on the way back each level glues a 64 KB word onto one line.
VAR d = 0
VAR s = "a"
~ s = grow(s, 16)
-> down ->
-> END
== down ==
~ d = d + 1
{d < 3000: -> down ->}
<>{s}
->->
== function grow(t, k) ==
{k > 0:
  ~ return grow(t + t, k - 1)
}
~ return t
