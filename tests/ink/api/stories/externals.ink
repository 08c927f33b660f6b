// Externals: lookahead, values in and out, fallbacks.
EXTERNAL act(x)
EXTERNAL add(a, b)
EXTERNAL inspect(v)
EXTERNAL give(kind)
EXTERNAL mul(a, b)
LIST colours = red, (green), blue
VAR palette = (red, blue)
First line.
~ act(1)
Second line {add(2, 3)}.
Product {mul(3, 4)}.
-> END
=== types ===
~ inspect(7)
~ inspect(-2.5)
~ inspect("text")
~ inspect(true)
~ inspect(-> types)
~ inspect(palette)
~ inspect(())
Given {give(0)} {give(1)} {give(2)} {give(3)}.
{give(3): yes|no} {give(0) + 1} {give(1) * 2} {give(2) + "!"}
-> END
=== function mul(a, b) ===
~ return a * b
