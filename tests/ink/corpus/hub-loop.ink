// Hub loop: read counts and TURNS_SINCE of knots and stitches, string evaluation with functions, threads with parameters, a tunnel that returns elsewhere.
// variant path1: --choices 1,1,0,2
// variant path2: --choices 2,0,1
VAR target = -> place.spot
VAR visited = 0
-> hub
== hub
~ visited++
Hub {visited} {TURNS_SINCE(-> hub)} {hub} {place} {place.spot}. #hubtag {visited}
~ temp s = "{describe(visited)} and {visited * 2}"
String: {s}.
{visited > 2: -> finale}
<- chatter(visited)
* (opt1) {visited < 3} [Go {visited}] -> place
+ [Stay] Staying <>
  -> stay_here ->
  back.
  -> hub
* -> place
== stay_here
   <> glued in tunnel.
->->
== chatter(n)
~ temp k = n * 3
Chatter {k}.
* [Chat {k}] Chatted {k}. -> hub
- -> DONE
== place
Place. -> target
= spot
Spot {place.spot} {TURNS_SINCE(-> place.spot)} {CHOICE_COUNT()}.
-> tunnel_back -> hub
== tunnel_back
In tb.
->-> after_tb
== place_unused
-> END
== function describe(v)
{v:
- 1: one
- 2: two
- else: many
}
== finale
Finale {hub.opt1}.
* [x] -> END
* [y] -> END
== after_tb
After tb.
-> hub
