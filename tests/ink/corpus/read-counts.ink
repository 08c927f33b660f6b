// Read counts of knots, stitches, gathers and choices, TURNS, TURNS_SINCE and CHOICE_COUNT.
// variant path: --choices 0,1,0,0
-> square
=== square ===
Visits to the square: {square}. Turns: {TURNS()}. Since the tea stall: {TURNS_SINCE(-> tea)}.
Choices so far here: {CHOICE_COUNT()}.
* (idol) [See the idol] You see the idol.
* (tea_choice) [Drink tea] -> tea
* [Go round] -> round
+ {idol or tea_choice} [Leave] -> leave
- (looked) -> square
=== tea ===
Tea number {tea}. Choices on offer before this line: {CHOICE_COUNT()}.
-> refill
= refill
Refill {refill}.
-> square
=== round ===
You go round {round} time{round > 1:s}.
-> square
=== leave ===
You leave. Idol {square.idol}, tea choice {square.tea_choice}, looked {square.looked}, refills {tea.refill}.
Turns since tea: {TURNS_SINCE(-> tea)}. Turns since round: {TURNS_SINCE(-> round)}. Turns: {TURNS()}.
Read counts through a function: {READ_COUNT(-> square)} {READ_COUNT(-> tea.refill)} {READ_COUNT(-> leave)}.
-> END
