// Knots and stitches with parameters: values, divert targets and lists passed along, and recursion through diverts.
LIST Offerings = flowers, fruit, sweets
-> welcome("Anjali", 3)
=== welcome(guest, gifts) ===
Welcome, {guest}, with {gifts} gift{gifts != 1:s}.
-> offer(guest, (flowers, sweets), -> farewell)
=== offer(who, items, -> then) ===
{who} offers {items}.
-> count_down(LIST_COUNT(items), then)
=== count_down(n, -> then) ===
{ n > 0:
    {n}...
    -> count_down(n - 1, then)
}
-> then
=== farewell ===
-> farewell_stitch.leave("evening")
=== farewell_stitch ===
= leave(when)
Goodbye until the {when}.
* [Stay] -> welcome("the stranger", 1)
* [Go] -> END
