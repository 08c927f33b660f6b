// The chat conversations: putting a volunteer on a task, the mentor's advice
// and the car that broke down. The game jumps to the knot it needs.
EXTERNAL GetItem(itemName)
EXTERNAL GetSelectedTaskName()
EXTERNAL GetSelectedVoluenteerName()
EXTERNAL AssignTask()
EXTERNAL ResumeWork()
EXTERNAL PayMoney(amount)
EXTERNAL AddToScore(amount)
EXTERNAL OpenVoulenteerList()
EXTERNAL OpenVendorList()

VAR totalBudget = 5000

-> DONE

=== Assign ===
{GetSelectedVoluenteerName()}: So. You want me on {GetSelectedTaskName()}?
* [Yes, it is yours]
    ~ AssignTask()
    Laura: Yes. I trust you with it completely.
    {GetSelectedVoluenteerName()}: Consider it done. Well, consider it started. Done comes later. # Success
* [Not now]
    Laura: Let me think about it a little longer.
    {GetSelectedVoluenteerName()}: Take your time. Not too much time. The puja will not wait. # Cancel
- -> DONE

=== Assign_MrsSarkar ===
Mrs. Sarkar: Rituals, flowers, the Bodhon, the Sandhi Puja. Thirty years, Laura. Thirty.
Mrs. Sarkar: If it needs a conch shell and a strict face, it is my department.
-> Assign

=== Assign_Ayush ===
Ayush: Wires, trucks, speakers, lights. If it has a plug or a driver, I am your man.
Ayush: If it has a sari, please ask my mother.
-> Assign

=== Assign_MrDe ===
Mr. De: If it can be cooked, I can cook it. If it cannot be cooked, I will find a way.
Mr. De: Last year I made khichuri for eight hundred. Nobody went home hungry. Some went home slowly.
-> Assign

=== Assign_MrsRoy ===
Mrs. Roy: Give me colours, marigolds and a stage, and stay out of my light.
Mrs. Roy: The alpana at the gate last year? Mine. The dance that made the MLA cry? Also mine.
-> Assign

=== Assign_Panditji ===
Panditji: Beta, during the puja I belong to Ma Durga. Between the pujas, I can help a little.
Panditji: I know every flower seller from here to the ghat. And their uncles.
-> Assign

=== Assign_Samu ===
Samu: I am free all week! Exams are over. Well, exams are postponed. Same thing.
Samu: I can carry, run, shout, and hold the ladder. Not climb the ladder. Hold it.
-> Assign

=== Mentor ===
Shreya: Laura! How is my favourite organiser? Sleeping, I hope. No? Thought so.
* [How do I choose who does what?]
    Laura: How do I choose who does what?
    Shreya: Look at what each one is good at. Put the cook in the kitchen, not on the ladder.
    Shreya: The right person on the right task saves you a goof-up later. The wrong person costs you a goof-up and a headache.
* [How do I keep the budget?]
    Laura: How do I keep the budget from running away?
    Shreya: Every task has a sweet spot. Spend much more and you waste money, much less and it goes wrong.
    Shreya: And write everything down. The committee will ask. The committee always asks.
* [What if something goes wrong?]
    Laura: What if something goes wrong on the day?
    Shreya: Something will. Something always does. Go and talk to the person it happened to. Then talk to the person who can fix it.
- Shreya: You will be fine. Call me whenever you are stuck.
Laura: Thank you, Shreya. # Success
-> DONE

=== Car_Broke_Down ===
{GetSelectedVoluenteerName()}: Laura, bad news. The car broke down on the Bypass. Right in the middle. Horns everywhere.
{GetSelectedVoluenteerName()}: {GetSelectedTaskName()} is stuck until we get moving again.
* [Pay a mechanic (300)]
    ~ PayMoney(300)
    ~ totalBudget = totalBudget - 300
    Laura: Find a mechanic, I will pay for it.
    {GetSelectedVoluenteerName()}: There is one under the flyover who fixes everything with a hammer. Calling him. # Success
* [Borrow a van]
    ~ OpenVendorList()
    Laura: Let me find someone with a van.
    {GetSelectedVoluenteerName()}: Quickly please. A cow has started looking at me. # Success
* [Everybody push]
    ~ ResumeWork()
    Laura: Everybody out and push. To the petrol pump.
    {GetSelectedVoluenteerName()}: Fine. Fine! Everybody push! Samu, not that way! # Success
- -> DONE

=== function GetItem(itemName) ===
~ return 2
=== function GetSelectedTaskName() ===
~ return "the task"
=== function GetSelectedVoluenteerName() ===
~ return "Volunteer"
=== function AssignTask() ===
~ totalBudget = totalBudget - 1000
=== function ResumeWork() ===
~ return
=== function PayMoney(amount) ===
~ totalBudget = totalBudget - amount
=== function AddToScore(amount) ===
~ return
=== function OpenVoulenteerList() ===
~ return
=== function OpenVendorList() ===
~ return
