// Flow mix: glue across diverts, functions trimming white space, reference parameters, tunnels returning to a target, threads offering choices, an invisible default choice.
VAR x = 0
-> start
== start
Start <>
-> glued
== glued
here.
{f(1)} and {f(2)}
A {g()} B
~ temp r = h(x)
Result {r} {x}
-> tun ->
After tunnel.
-> tun2 -> start2
== tun
In tunnel {x}.
->->
== tun2
Tun2.
->-> 
== start2
Start2 with {TURNS_SINCE(-> start)} {start} {READ_COUNT(-> tun)}.
<- thr
<- thr2
* [Main choice] Main. -> fin
== thr
Thread text.
* [Thread choice] Thread chosen. -> fin
== thr2
Other thread.
* {false} [Hidden] hidden -> fin
* [Thr2 choice] -> fin
== fin
Fin {TURNS()} {CHOICE_COUNT()}.
* [a] A
* [b] B
- gathered
* -> ending
== ending
Invisible default went here.
-> END
== function f(a)
~ return a * 10
== function g()
   spaced   
~ return
== function h(ref v)
~ v = v + 5
~ return v * 2
