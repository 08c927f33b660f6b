// Choice text: choice-only and suppressed parts, mixed text, choice diverts, and choices with logic.
VAR name = "Mala"
"What do you want?" asks the priest.
* "I want to help[."]," you say, "with the evening aarti."
* [Nothing.] You shake your head.
* I am {name}[.] and I came to see.
* "The flowers[?"]" -> flowers
* {name == "Mala"} {not flowers} [Both conditions hold] Both held.
* {name == "Tara"} [Wrong name] Never offered.
- The conversation ends.
-> flowers
=== flowers ===
* [Marigolds {name}] Marigolds for {name}.
* Lotus -> END
- Done with flowers.
+ [Again?] -> END
