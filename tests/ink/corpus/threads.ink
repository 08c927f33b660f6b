// Threads: choices gathered from several threads, threads with parameters, and threads that end in DONE.
VAR mood = "calm"
-> courtyard
=== courtyard ===
The courtyard is busy.
<- vendor("jhalmuri")
<- vendor("phuchka")
<- priest
Choices on offer so far: {CHOICE_COUNT()}.
* [Walk away] You walk away.
    -> after
=== vendor(food) ===
A vendor sells {food}.
* [Buy {food}] You buy {food}.
    ~ mood = "happy"
    -> after
=== priest ===
The priest hums.
* {mood == "calm"} [Listen] You listen to the hum.
    -> after
- -> DONE
=== after ===
You are {mood}.
<- small_talk
-> DONE
=== small_talk ===
* "Lovely day."
* "Too hot."
- The talk fades.
-> END
