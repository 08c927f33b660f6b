// RANDOM and SEED_RANDOM: the seed from the player, then fixed seeds that must repeat exactly.
// variant seed1: --seed 1
// variant seed99: --seed 99
// variant seedbig: --seed 2147483646
Dice from the player's seed: {RANDOM(1, 6)} {RANDOM(1, 6)} {RANDOM(1, 6)} {RANDOM(1, 100)}.
Wide range: {RANDOM(-1000, 1000)} {RANDOM(0, 0)}.
~ SEED_RANDOM(42)
Seed 42: {RANDOM(1, 6)} {RANDOM(1, 6)} {RANDOM(1, 6)}.
~ SEED_RANDOM(42)
Seed 42 again: {RANDOM(1, 6)} {RANDOM(1, 6)} {RANDOM(1, 6)}.
~ SEED_RANDOM(7)
Seed 7: {RANDOM(10, 20)} {RANDOM(10, 20)}.
VAR rolls = 0
-> roll
=== roll ===
+ [Roll] You roll {RANDOM(1, 6)}.
    ~ rolls++
    {rolls < 4: -> roll}
+ [Stop] -> END
- Rolled enough.
-> END
