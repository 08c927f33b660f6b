// A 4 MB line, then a loop that adds only white space after its newline.
VAR big = "a"
VAR k = 0
~ big = grow(big, 22)
{big}
-> spaces
== spaces ==
~ k = k + 1
{k < 9000:
  <>{" "}
  -> spaces
}
-> END
== function grow(s, n) ==
{n > 0:
  ~ return grow(s + s, n - 1)
}
~ return s
