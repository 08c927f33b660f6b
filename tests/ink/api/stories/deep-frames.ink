// A function that calls itself 30000 deep and prints a line at every level: each
// line's lookahead happens with the whole call stack below it.
Start.
-> END
== function descend(n) ==
{ n < 30000:
  level {n}
  ~ return descend(n + 1)
}
~ return n
