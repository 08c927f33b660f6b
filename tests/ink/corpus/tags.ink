# title: The Evening
# author: corpus
// Tags: global, knot, line, several per line, tags with dynamic content, choice tags and tags after glue.
VAR day = 3
Opening line. #opening #mood: bright
A line with a tag on its own line below.
# below
Day {day} begins. #day: {day}
#tag_first Text after a leading tag.
-> market
=== market ===
# knot_tag
# second_knot_tag
The market.
* A mango #fruit
* [Banana #fruit #yellow] You pick a banana. #picked
* Guava[.] costs {day} rupees. #price: {day * 2}
- After the choice. #after
Line one <> #glued1
joined with line two. #glued2
{day > 1: Conditional text #cond}
-> END
