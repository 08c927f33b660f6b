// Everything a saved state holds: globals of every kind, temporaries (lists,
// divert targets, references), a tunnel and a function mid-way, threads with
// their choices, tagged choices, visit counts, turns, sequences and random numbers.
LIST moods = calm, (busy), cross
LIST stalls = jhalmuri, phuchka, chai
VAR coins = 7
VAR price = 2.5
VAR seller = "Didi"
VAR open = true
VAR visited = ()
VAR next_stop = -> gate
-> gate
=== gate ===
~ temp basket = stalls.chai
~ temp back = -> gate_return
~ temp count = 0
The gate {&creaks|groans|sighs}. Coins: {coins}, price {price}.
-> browse(basket) ->
- (gate_return) Back at the gate with {count} and {basket}.
~ add(count, 3)
{tally(count)}
Seed {RANDOM(1, 1000)} and {RANDOM(1, 1000)}.
{~ A crow calls.|A bell rings.|A dog barks.}
<- chatter
<- stall_choices
* [Leave {seller}] # leaving
    -> finish
=== browse(wanted) ===
~ temp here = moods.busy
Browsing for {wanted}, feeling {here}.
* [Buy {wanted} #buy]
    ~ visited += wanted
    ~ coins -= 2
    Bought {wanted}.
* [Haggle] Haggling.
    ~ price = price / 2
- Mood now {here + moods.calm}.
->->
=== function add(ref total, amount) ===
Adding {amount}.
~ total = total + amount
Now {total}.
=== function tally(n) ===
~ temp doubled = n * 2
Counting {n}.
Doubled {doubled}.
~ return doubled
=== chatter ===
A voice says "{seller}".
+ [Answer] You answer. -> finish
=== stall_choices ===
* {coins > 4} [Treat yourself] -> treat
* [Look at {LIST_ALL(stalls)}] You look. -> finish
=== treat ===
~ coins -= 3
~ SEED_RANDOM(3000000000)
~ next_stop = -> finish
A treat. {TURNS_SINCE(-> gate)} turns since the gate; {gate} visits.
-> next_stop
=== finish ===
Done with {coins} coins, {visited}, {price}.
-> END
