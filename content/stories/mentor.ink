// The mentor's call: runs from the beginning every time it starts.
Shreya: Hello! Ready for the biggest festival of the year?
* [What should I do first?]
    Shreya: Talk to every volunteer and put someone on every task.
    Shreya: The clock only starts once everything is assigned.
* [How do I keep the budget?]
    Shreya: Each task has a sweet spot. Spend more and you waste money; less and it goes wrong.
* [I've got this]
    Shreya: I know you have.
- Laura: Thanks, Shreya.
Shreya: Call me whenever you are stuck. # Success
-> END
