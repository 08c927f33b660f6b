// INCLUDE: knots, functions and variables from another file take part as if written here.
INCLUDE parts/market.ink
Before the market, {stall_count} stalls.
-> market
