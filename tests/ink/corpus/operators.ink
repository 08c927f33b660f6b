// Every operator: arithmetic on ints and floats, mod, comparisons, logic, strings, and precedence.
VAR a = 7
VAR b = 3
VAR f = 2.5
Sum {a + b}, difference {a - b}, product {a * b}, quotient {a / b}, remainder {a % b} and {a mod b}.
Negative remainder {-7 % 3} and {7 % -3}; negative quotient {-7 / 2}.
Float maths: {f + a}, {a - f}, {f * b}, {a / f}, {f % 2}, {7.5 / 2.5}.
Unary minus: {-a}, {-(a - b)}, {- f}.
Comparisons: {a > b} {a < b} {a >= 7} {a <= 6} {a == 7} {a != 7} {f == 2.5} {f > 2}.
Logic: {true and false} {true or false} {not true} {true && true} {false || false} {!false}.
Short circuits: {false and boom()} {true or boom()}.
Precedence: {2 + 3 * 4} {(2 + 3) * 4} {10 - 4 - 3} {2 * 3 % 4} {not (a > b) or b > a}.
Strings: {"ab" + "cd"} {"ab" == "ab"} {"ab" != "ab"} {"pandal" ? "and"} {"pandal" !? "xyz"} {"a" + 1} {1.5 + "x"}.
Mixed equality: {1 == 1.0} {2 == 2.5}.
-> END
=== function boom() ===
Evaluated anyway.
~ return true
