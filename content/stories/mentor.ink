// Shreya's call: runs from the beginning every time it starts. The mentor
// presenter binds nothing, so this story calls no external functions.
Shreya: Hello, hello! Can you hear me? The line is bad, my neighbour is frying fish.
Laura: I can hear you, Shreya. And smell the fish, almost.
Shreya: Good. Ready for the biggest three days of the para's year?
* [What should I do first?]
    Laura: Where do I even start?
    Shreya: Today the clock stands still. Walk around, talk to everyone, and put someone on every task.
    Shreya: The festival begins only when every task is in someone's hands.
* [Who is good at what?]
    Laura: Who should I trust with what?
    Shreya: Mrs. Sarkar for the rituals. Mrs. Roy for colour and the stage. Mr. De for food and crowds.
    Shreya: Ayush for trucks and speakers, but whoever brings the statue rides with it. Samu for enthusiasm.
* [How do I keep the budget?]
    Laura: How do I keep the budget?
    Shreya: Each task has a sweet spot. Spend more and you waste it, spend less and it goes wrong.
    Shreya: And order veg for the bhog. Fish fry at the pushpanjali, and the committee will never forgive you.
* [Any secret tips?]
    Laura: Any secret tips?
    Shreya: Always carry safety pins, a phone charger and a packet of biscuits. Trust me.
    Shreya: And when a question mark shows over someone on the map, go. They do not wait forever.
- Laura: Thank you, Shreya. I feel better already.
Shreya: Call me whenever you are stuck. And eat something! # Success
-> END
