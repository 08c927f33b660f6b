// Division by zero is not an error: it gives infinities, which print and compare.
VAR zero = 0
VAR x = 1
Plus {7 / zero}, minus {-7 / zero}, float {7.5 / zero}.
~ x = 7 / zero
Stored {x}, plus one {x + 1}, bigger than a million {x > 1000000}.
-> END
