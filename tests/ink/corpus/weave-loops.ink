// Sticky and once-only choices in a loop, conditional choices, and a fallback choice when all run out.
// A divert back into the knot from its own choices does not count as a new visit.
// variant late: --choices 2,2,0,1
VAR coins = 3
VAR asked = 0
-> stall
=== stall ===
The sweet stall is open{stall > 1: again}. You have {coins} coin{coins != 1:s}.
* {coins > 0} [Buy a rosogolla] You buy a rosogolla.
    ~ coins--
    -> stall
* {coins > 1} [Buy two sandesh] You buy two sandesh.
    ~ coins -= 2
    -> stall
+ {coins > 0} [Buy tea] Tea, steaming.
    ~ coins--
    -> stall
+ {asked < 3} [Ask the price] "Ten rupees," says the seller.
    ~ asked++
    -> stall
* -> done
=== done ===
You have spent what you can: {coins} left, asked {asked} time{asked != 1:s}, visits {stall}.
-> END
