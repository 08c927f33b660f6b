// Names that begin with digits: knots, stitches, labels, variables and a function.
// variant second: --choices 1
VAR 2nd_helper = "Ayush"
VAR 108_lotuses = 108
Before the Bodhon the para counts its lotuses: {108_lotuses}.
-> 1st_day

=== 1st_day ===
{2nd_helper} checks the list twice.
* [Go to the storage] -> 1st_day.2nd_trip
* (3rd_choice) [Call the florist] -> 3rd_visit

= 2nd_trip
The storage smells of old bamboo. {1st_day.3rd_choice: You called already.|Nobody has called the florist.}
~ 108_lotuses = 7_less(108_lotuses)
Lotuses left to find: {108_lotuses}.
-> 3rd_visit.4th_stop

=== 3rd_visit ===
The florist is on his third cup of tea.
- (9_out_of_10) Nine out of ten garlands are ready.
{9_out_of_10 > 0: The label was passed.}
-> 3rd_visit.4th_stop

= 4th_stop
Visits here: {3rd_visit}. Stops here: {4th_stop}.
-> END

=== function 7_less(x) ===
~ return x - 7
