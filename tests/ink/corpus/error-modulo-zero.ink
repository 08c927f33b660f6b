// Runtime error: remainder by zero has no number to give.
VAR n = 0
Before.
Remainder {7 % n}.
-> END
