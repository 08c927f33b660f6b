// List queries: has/hasnt, intersection, comparisons, MIN/MAX/ALL/INVERT/RANGE/RANDOM and values.
// variant seed5: --seed 5
// variant seed77: --seed 77
LIST Stalls = (food), (toys), books, (flowers), lamps
LIST Days = Shashthi = 6, Saptami = 7, Ashtami = 8, Navami = 9, Dashami = 10
VAR open = (food, toys, flowers)
VAR today = Saptami
Has: {open ? food} {open has books} {open ? (food, toys)} {open ? (food, books)} {open ? ()}.
Hasnt: {open !? books} {open hasnt food} {open !? (books, lamps)}.
Intersection: {open ^ (toys, books, flowers)} and "{open ^ (books)}".
Min {LIST_MIN(open)}, max {LIST_MAX(open)}, all {LIST_ALL(open)}, invert {LIST_INVERT(open)}.
Range: {LIST_RANGE(LIST_ALL(Days), 7, 9)} / {LIST_RANGE(LIST_ALL(Stalls), toys, flowers)} / "{LIST_RANGE(open, 10, 20)}".
Compare: {(food) < (books)} {(lamps) > (food, toys)} {(food, toys) <= (toys)} {(books) >= (books, food)}.
Equal: {open == (food, toys, flowers)} {open != (food)} {() == ()}.
Days: {today} is day {LIST_VALUE(today)}; next {today + 1}; last {LIST_MAX(LIST_ALL(Days))}.
{today > Shashthi: After Shashthi.} {today >= Saptami && today < Navami: Before Navami.}
Random picks: {LIST_RANDOM(open)} {LIST_RANDOM(LIST_ALL(Days))} {LIST_RANDOM(LIST_ALL(Stalls))} "{LIST_RANDOM(())}".
~ today = Dashami
-> tally(open)
=== tally(stalls) ===
~ temp count = LIST_COUNT(stalls)
{count} stalls open; the first is {LIST_MIN(stalls)} and LIST_VALUE of all of them is {LIST_VALUE(stalls)}.
{ stalls ? lamps:
    Lamps are lit.
- else:
    No lamps on {today}.
}
-> END
