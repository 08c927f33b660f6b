// Every line spends nearly the whole step budget before it ends.
VAR x = 0
-> line
== line ==
~ x = 0
-> spin
== spin ==
~ x = x + 1
{ x < 100000:
  -> spin
}
A line.
-> line
