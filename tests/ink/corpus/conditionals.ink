// Conditionals: inline, multi-line if/else-if/else, switch on values, nested conditions and conditions on read counts.
VAR gold = 3
VAR weather = "rain"
{gold > 2: Rich.|Poor.}
{gold: Some gold.}
{not gold: No gold.}
{
- gold > 5:
    Very rich.
- gold > 2:
    Quite rich.
- else:
    Not rich.
}
{ weather == "sun":
    Sunny.
- else:
    { weather == "rain":
        Rainy, {gold > 1: but with {gold} coins.|and broke.}
    - else:
        Who knows.
    }
}
{ gold:
- 0: Zero.
- 1: One.
- 3: Three.
- else: Lots.
}
{ weather:
- "sun": Switch says sun.
- "rain": Switch says rain.
}
{
- gold == 1: Exactly one.
- gold == 3 && weather == "rain": Three in the rain.
}
-> check
=== check ===
{check > 1: Checked before.|First check.}
{check < 3: -> recheck}
{ check:
- 3: Third time.
- else: Not third.
}
-> END
=== recheck ===
-> check
