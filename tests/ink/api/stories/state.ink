// Jumps, functions, variables, visit counts and turns.
VAR score = 0
VAR name = "Durga"
VAR ratio = 1.5
VAR flag = true
LIST colours = red, (green), blue
VAR target = -> shop
Name {name}, ratio {ratio}.
* [Shop] -> shop
* [Stall] -> stall
=== shop ===
~ score = score + 10
Shop line.
+ [Again] -> shop
+ [Stall] -> stall
=== stall ===
Stall {score}.
-> END
=== greet(who, times) ===
Hello {who} x{times}.
-> END
=== lane ===
Lane.
-> END
= corner
Corner.
-> END
=== function double(x) ===
Doubling {x}.
~ return x * 2
=== function title(who) ===
~ return "Sri " + who
=== function quiet() ===
~ score = score + 1
