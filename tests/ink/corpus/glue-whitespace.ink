// Glue and white space: glue across lines and diverts, collapsed spaces, empty lines, logic-only lines.
VAR n = 2
We hurried home <>
-> to_the_door
=== to_the_door ===
<> to the door.
Some    spaces     collapse   here.
   Leading spaces go.
Trailing spaces go too.   
A line {n > 1:with|without} inline logic.
{n > 5: Hidden.}
~ n = n + 1
Text then glue <>
{n}
<> and after.
Word<>
   <>Word.
Before a blank line.

After a blank line.
A {""} B {"  "} C.
Mid-line divert <>
-> tail
=== tail ===
then the tail.
- (g) A gather line.
{f()} from a function.
-> END
=== function f() ===
Text inside <>
~ return "glued"
