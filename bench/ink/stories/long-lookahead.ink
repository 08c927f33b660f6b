// A line of 2000 tags, then a long loop after its newline: the lookahead for glue
// watches the tags at every step of the loop.
VAR n = 0
-> tags
== tags ==
~ n = n + 1
{ n < 2000:
  \#t <>
  -> tags
}
A line.
-> spin
== spin ==
~ n = n + 1
{ n < 150000:
  -> spin
}
-> END
