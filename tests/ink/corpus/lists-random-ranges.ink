// List randomness and ranges: LIST_RANDOM after a fixed seed, LIST_RANGE by values and items, mixed origins, empty lists keeping their origins.
// variant seed8: --seed 8
LIST Colours = red, (green), blue, yellow
LIST Moods = happy = 10, sad = 20
VAR c = (red, blue)
VAR empty = ()
~ SEED_RANDOM(5)
Random list: {LIST_RANDOM(Colours)} {LIST_RANDOM(c)} {LIST_RANDOM(LIST_ALL(Colours))}
Range: {LIST_RANGE(LIST_ALL(Colours), 2, 3)} {LIST_RANGE(LIST_ALL(Colours), green, yellow)}
Min max: {LIST_MIN(c)} {LIST_MAX(c)} {LIST_MIN(empty)}.
Mixed: {(red, happy)} {LIST_ALL((red, happy))} {LIST_COUNT((red, happy))} {LIST_VALUE(sad)}
Compare: {c > (red)} {c < (yellow)} {c >= (red)} {c <= (blue)} {(red) == red} {c != (red)}
~ empty = empty + red
Now {empty}. {Colours(2)} {Colours(9)}.
~ c -= red
~ c -= blue
Empty now: "{c}" all: {LIST_ALL(c)} inv: {LIST_INVERT(c)}
~ c += yellow
{c + 1} {c - 1} {c - 3} {(red, green) + 1}
{c has yellow} {c hasnt red} {c ? ()} {() ? c}
{Colours.red + Moods.happy}
{~a|b|c|d} {~a|b|c|d} {&x|y} {!once|twice}
-> loop
== loop
{shuffle: {~one|two|three|four|five}|}
{stopping: {stop1|stop2|stop3}}
{cycle: {&c1|c2}}
{once: {!o1|o2}}
+ {TURNS() < 6} [again] -> loop
+ [done] -> END
