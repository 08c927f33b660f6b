// Lists: declaration with initial items and explicit values, assignment, adding and removing, printing, truthiness.
LIST Colours = red, (green), blue
LIST Volume = quiet = 1, medium = 5, loud = 10
LIST Rooms = (kitchen), hall, (roof)
VAR lit = ()
VAR noise = medium
Colours start as {Colours}; rooms as {Rooms}; lit as "{lit}".
~ lit = (red, blue)
Lit: {lit}.
~ lit += green
Plus green: {lit}.
~ lit -= red
Minus red: {lit}.
~ lit += (red, blue)
Union again: {lit}.
~ lit = lit - (blue, green)
Difference: {lit}.
~ lit = ()
{lit: Something is lit.|Nothing is lit.}
~ lit = Colours.blue
{lit: Something is lit.|Nothing is lit.} It is {lit}.
Noise is {noise} with value {LIST_VALUE(noise)}; loud is {LIST_VALUE(loud)}.
~ noise = Volume(10)
From a number: {noise}. From a missing number: "{Volume(3)}".
~ noise = quiet + 1
Quiet plus one: "{noise}". Medium minus four: {medium - 4}.
~ Rooms += hall
All rooms now: {Rooms}.
Mixed lists: {(red, hall, loud)}.
Counting: {LIST_COUNT(Rooms)} {LIST_COUNT(())} {LIST_COUNT((red, quiet))}.
-> END
