// Functions in text: printed output with white space and glue, functions inside choice text, shuffles inside choice text, multi-line function output.
// variant buy: --choices 1,0
VAR coins = 3
Start {greet("Mala")} here.
{greet("Ravi")}
   {greet("  spaced  ")}   end.
Mid <> {multi()} <> after.
* [Buy for {price(2)} coins] Bought {price(2)}.
* {coins > 2} [Sell {coins}] Sold.
* [Wait {~long|short|brief}] Waited.
- Then {coins}.
{show(coins)}
* [Again {price(coins)}] -> again
* [Stop] -> END
== again
Again {TURNS()}.
-> END
== function greet(name)
   Hello, {name}!   
== function price(n)
~ return n * 5
== function multi()
line one
line two
== function show(x)
{x > 2:
  Big {x}.
- else:
  Small.
}
