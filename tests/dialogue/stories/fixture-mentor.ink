// The mentor presenter's test story: it always starts from its beginning.
Shreya: Namaskar, Laura.
: A line of my own.
Laura: Hello
Welcome
Shreya: Pick a topic.
* [Budget] Shreya: Spend at the sweet spot.
* [People] Shreya: The right person saves a goof-up.
- Shreya: That is all. #Success
-> END
