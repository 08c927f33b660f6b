// Functions: return values, recursion, reference parameters, text output from functions, calls in conditions.
VAR total = 0
VAR name = "Rupa"
{factorial(5)} is five factorial.
Fibonacci ten: {fib(10)}.
~ add_to(total, 7)
~ add_to(total, 5)
Total after two adds: {total}.
~ temp local = 3
~ double(local)
Local doubled: {local}.
~ swap_names(name)
Name is now {name}.
Greeting: {greet("Tara")}
{is_even(4) and not is_even(7): Four is even, seven is odd.}
~ temp nothing = say_hi()
Said hi, returned {nothing}.
Max of three: {max3(4, 9, 2)}.
Mixed: {half(7)} and {half(7.0)} and {half(FLOAT(7))}.
-> END
=== function factorial(n) ===
{ n <= 1:
    ~ return 1
}
~ return n * factorial(n - 1)
=== function fib(n) ===
{ n < 2:
    ~ return n
- else:
    ~ return fib(n - 1) + fib(n - 2)
}
=== function add_to(ref x, amount) ===
~ x = x + amount
=== function double(ref v) ===
~ v = v * 2
=== function swap_names(ref who) ===
~ who = who + " Devi"
=== function greet(who) ===
~ return "Hello, " + who + "!"
=== function is_even(n) ===
~ return n mod 2 == 0
=== function say_hi() ===
Hi there.
=== function max3(a, b, c) ===
~ return MAX(a, MAX(b, c))
=== function half(x) ===
~ return x / 2
