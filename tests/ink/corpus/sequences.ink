// Sequences: stopping, cycle, once-only and shuffle (inline and multi-line), nested, and shuffle variants.
// variant seed3: --seed 3
// variant seed12345: --seed 12345
VAR round = 0
-> visit
=== visit ===
~ round++
Round {round}.
Stopping: {Dawn|Noon|Dusk}.
Cycle: {&red|green|blue}.
Once: {!first|second}.
Shuffle: {~dhak|conch|bell|drum}.
Empty parts: {|second only|}.
Nested: {a {&x|y}|b {~p|q}|c}.
{ stopping:
    - The first block.
    - The second block.
    - The last block, repeated.
}
{ cycle:
    - Tick.
    - Tock.
}
{ once:
    - Once-only block one.
    - Once-only block two.
}
{ shuffle:
    - Shuffled block A.
    - Shuffled block B.
    - Shuffled block C.
}
{ shuffle once:
    - Shuffle-once block one.
    - Shuffle-once block two.
}
{ shuffle stopping:
    - Shuffle-stopping one.
    - Shuffle-stopping two.
    - Shuffle-stopping final.
}
{round < 7: -> visit_again}
-> END
=== visit_again ===
-> visit
