// Runtime error: a knot's own content runs out before its stitch, which is never entered on its own.
Choose a lamp.
* [Clay lamp] -> lamp
* [Brass lamp] -> lamp.brass
=== lamp ===
The clay lamp flickers.
= brass
The brass lamp shines.
-> END
