// Runtime error: an operator on values it cannot combine (a list and a float), after a legal string sum.
LIST Fruits = mango, guava
VAR x = 3
~ x = x + " bananas"
Now {x}.
~ temp y = Fruits.mango + 1.5
Never {y}.
