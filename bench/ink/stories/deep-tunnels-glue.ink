// Tunnels nested 9000 deep; on the way back each level glues a word and a tag onto one line.
VAR d = 0
-> down ->
-> END
== down ==
~ d = d + 1
{d < 9000: -> down ->}
<>x{d} \#t
->->
