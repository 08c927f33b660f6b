// VAR, CONST and temp: ints, floats, strings, bools, assignment forms, and how each prints.
CONST LIMIT = 10
CONST GREETING = "Shubho Bijoya"
VAR count = 0
VAR price = 2.5
VAR label = "stall"
VAR open = true
VAR closed = false
{GREETING}! The limit is {LIMIT}.
~ count++
~ count++
~ count--
~ count += 5
~ count -= 2
Count: {count}.
~ price = price * 2
Price doubled: {price}. Price tripled: {price * 1.5}. A third: {1.0 / 3}. Big: {100000.0 * 100000.0}.
Small: {0.1 + 0.2}. Negative: {-2.5}. Whole float: {2.0 * 3}. Tiny: {1.0 / 1000000.0}.
~ temp scratch = count * LIMIT
Scratch: {scratch}.
~ scratch = "now a string"
Scratch: {scratch}.
Bools print as {open} and {closed}; true plus one is {true + 1}.
~ label = label + " " + count
Label: {label}.
{open && not closed: Open and not closed.}
-> knot_with_temps(4)
=== knot_with_temps(x) ===
~ temp y = x * x
{x} squared is {y}.
~ x = x + 1
Now x is {x}.
-> END
