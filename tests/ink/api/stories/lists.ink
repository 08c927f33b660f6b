// Lists handed in by the game, through an external and a variable.
EXTERNAL pick()
LIST stock = (lamps), flowers, (sweets)
VAR target = -> gate
VAR held = ()
Stock {stock}, held {held}.
~ held = pick()
Held {held}, max {LIST_MAX(held)}.
-> target
=== gate ===
Gate.
-> END
=== stall ===
Stall.
-> END
