# story: festival-day
// A mixed story: lists as state, a budget, tunnels, threads of offers, functions and sequences across a loop of days.
// variant thrifty: --choices 3,3,0,0
// variant seed21: --seed 21
LIST Day = (Shashthi), Saptami, Ashtami, Navami, Dashami
LIST Done = lights, bhog, aarti, dhunuchi
VAR budget = 100
VAR today = Shashthi
VAR done = ()
-> morning
=== morning ===
# phase: morning
Morning of {today}. Budget {budget}. {~The dhak is loud.|Conch shells sound.|Incense fills the air.}
-> chores ->
<- offer(lights, 30)
<- offer(bhog, 20)
<- offer(aarti, 10)
+ [Rest] You rest{done: after {done}}.
    -> next_day
=== chores ===
{ stopping:
    - You sweep the pandal floor.
    - You fix a loose bamboo.
    - You count the chairs again.
}
->->
=== offer(task, cost) ===
+ {budget >= cost && done !? task} [Pay for {task} ({cost})]
    ~ pay(cost)
    ~ done += task
    You arrange the {task}. #task: {task}
    -> next_day
- -> DONE
=== next_day ===
{ today == LIST_MAX(LIST_ALL(Day)):
    -> finale
}
~ today = today + 1
-> morning
=== finale ===
Dashami ends with {spend_report()}.
{ LIST_COUNT(done):
- 0: Nothing was arranged.
- 4: Everything was arranged.
- else: Arranged: {done}; missed: {LIST_INVERT(done)}.
}
-> END
=== function pay(amount) ===
~ budget -= amount
=== function spend_report() ===
{ budget:
- 100: ~ return "the whole budget"
- else: ~ return "{budget} left of 100"
}
