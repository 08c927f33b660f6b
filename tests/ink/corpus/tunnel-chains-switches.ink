// Tunnel chains and targets: tunnels run back to back, a divert target passed to a knot, switches on lists, nested multi-line conditions, functions returning divert targets, CHOICE_COUNT in conditions.
LIST Moods = calm, (busy), tense
VAR mood = busy
VAR next = -> second
-> first -> second ->
Back at top.
-> chain(-> third)
=== first
First.
-> inner
= inner
- (lab) Label in first.
->->
=== second
Second {first.lab} {CHOICE_COUNT()}.
->-> 
=== third
Third.
{ mood:
- calm: Calm.
- busy: Busy {LIST_VALUE(mood)}.
- else: Other.
}
{
  - mood ? busy && not (mood ? tense):
    Nested yes.
    { TURNS() > 0:
      Turned.
    - else:
      Not turned.
    }
  - else: Nested no.
}
~ temp where = pick(2)
-> where
=== chain(-> target)
Chain.
-> target
=== fourth
Fourth {fourth}.
* {CHOICE_COUNT() == 0} [One] -> fifth
* {CHOICE_COUNT() == 1} [Two] -> fifth
* {CHOICE_COUNT() == 5} [Never] -> fifth
=== fifth
Fifth {TURNS()} {TURNS_SINCE(-> fourth)}.
~ mood = LIST_ALL(Moods) - calm
{mood} {LIST_INVERT(mood)} {mood ^ (calm, tense)}
-> END
=== function pick(n)
{ n:
- 1: ~ return -> third
- 2: ~ return -> fourth
}
~ return -> fifth
