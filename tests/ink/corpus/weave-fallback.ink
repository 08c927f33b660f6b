// Fallback choices: taken automatically, with and without text after them, once all others are used.
-> hall
=== hall ===
{The hall is quiet.|The hall is quieter.|Silence.}
* [Sing] You sing.
    -> hall
* [Dance] You dance.
    -> hall
* ->
    Nothing left to do here.
    -> yard
=== yard ===
The yard.
* {false} [Never shown] Not shown.
* -> END
