// Expressions mix: conditionals by value, integer and float division, big integers, choice text with brackets, labelled choices.
VAR greeting = "Hello"
VAR n = 3
{greeting}, {n} and {n > 2: big|small}.
{
- n == 1: One.
- n == 3: Three.
- else: Other.
}
{ n:
- 1: one
- 3: three
}
Float {1.5 * 2} {10 / 4} {10.0 / 4} {7 / 2.0} {FLOAT(7) / 2} {INT(3.99)} {FLOOR(-0.5)} {CEILING(-0.5)}
Str {"a" + 1} {"x" == "x"} {"abc" ? "bc"} {"abc" !? "z"}
{n % 2} {n == 3 and greeting == "Hello"} {n != 3 or false} {not (n == 3)}
~ n = n * 1000000
~ n = n * n * n
Big {n} {n / 7} {POW(n, 2)}
* [One {greeting}] You said one.
* Two[] texts.
* Three [with] suffix.
- Gathered.
* (lab) Labelled -> p3_done
=== p3_done
DONE here.
-> DONE
