// Line and choice tags, a knot with a stitch.
VAR mood = "calm"
VAR lookupTarget = -> market
LIST stock = (lamps), flowers, (sweets)
Opening. #scene: gate
Second line. #a #b
* [Buy lamps #cost: 5 #kind: light] Bought.
* Ask {mood} #polite
  Asked.
+ [Leave] -> END
-
Done.
-> END
=== market ===
Market.
-> END
= stalls
Stalls.
-> END
=== lookup ===
{TURNS_SINCE(lookupTarget)} {READ_COUNT(lookupTarget)}
-> END
