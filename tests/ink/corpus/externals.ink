// External functions run through their ink fallbacks when nothing is bound: values in and out, in text and logic.
EXTERNAL budget_left()
EXTERNAL spend(amount)
EXTERNAL stall_name(id)
VAR spent = 0
Budget: {budget_left()}.
~ spend(30)
~ spend(12)
Spent {spent}; left {budget_left()}.
The stall is {stall_name(2)}.
{budget_left() > 50: Plenty left.|Running low.}
* [Spend {spend_cost()} more] -> buy
=== buy ===
~ spend(spend_cost())
Now {budget_left()} left.
-> END
=== function budget_left() ===
~ return 100 - spent
=== function spend(amount) ===
~ spent += amount
=== function stall_name(id) ===
{ id:
- 1: ~ return "Sweets"
- 2: ~ return "Bangles"
- else: ~ return "Unknown"
}
=== function spend_cost() ===
~ return 8
