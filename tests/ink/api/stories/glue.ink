// A not lookahead-safe external between a line and its glue.
EXTERNAL act(x)
First
~ act(1)
<> glued.
Second {act(2)} inline.
Third
<> {act(3)} after glue.
End.
-> END
