// Containment of long texts that almost match everywhere: the answers, as the reference gives them.
VAR a = "a"
~ a = grow(a, 12)
~ temp near = grow("a", 8) + "b"
{a ? near: yes|no}
{(a + "b") ? near: yes|no}
{(a + "b" + a) ? (near + "a"): yes|no}
{(a + "ab" + a) ? ("b" + a): yes|no}
{(a + "ab" + a) ? ("bb" + a): yes|no}
{a ? (a + "a"): yes|no}
-> END
== function grow(t, k) ==
{k > 0:
  ~ return grow(t + t, k - 1)
}
~ return t
