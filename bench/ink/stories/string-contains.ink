// Whether a 16 MB string holds a 4 MB one that almost matches everywhere.
VAR big = "a"
VAR part = "a"
~ big = grow(big, 24)
~ part = grow(part, 22) + "b"
{big ? part: found|not found}
-> END
== function grow(s, n) ==
{n > 0:
  ~ return grow(s + s, n - 1)
}
~ return s
