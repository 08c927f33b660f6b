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

VAR totalBudget = 12000

-> DONE

=== Assign ===
{GetSelectedVoluenteerName()}: You want me on {GetSelectedTaskName()}?
* [Yes, please]
    ~ AssignTask()
    Laura: Yes, I trust you with it.
    {GetSelectedVoluenteerName()}: Consider it done. # Success
* [Not now]
    Laura: Let me think about it.
    {GetSelectedVoluenteerName()}: Call me when you decide. # Cancel
- -> DONE

=== Assign_MrsSarkar ===
Mrs. Sarkar: Rituals and flowers are my department, dear.
-> Assign

=== Assign_Ayush ===
Ayush: Anything with wires, trucks or speakers, I'm your man.
-> Assign

=== Assign_MrDe ===
Mr. De: If it can be cooked, I can cook it.
-> Assign

=== Assign_MrsRoy ===
Mrs. Roy: Give me colours and a stage.
-> Assign

=== Assign_Panditji ===
Panditji: I have the puja to think of, but I can help.
-> Assign

=== Assign_Samu ===
Samu: I'm free all week!
-> Assign

=== Mentor ===
Shreya: Remember: the right person on the right task saves you a goof-up later.
Shreya: And keep an eye on the budget. Every rupee spent shows on the result screen.
Laura: Thank you, Shreya. # Success
-> DONE

=== Car_Broke_Down ===
{GetSelectedVoluenteerName()}: The car broke down halfway to the storage!
* [Pay a mechanic (300)]
    ~ PayMoney(300)
    Laura: Get it fixed, I'll pay. # Success
* [Borrow a van]
    ~ OpenVendorList()
    Laura: Let me find someone with a van. # Success
* [Push it]
    ~ ResumeWork()
    {GetSelectedVoluenteerName()}: Fine... everybody push! # Success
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
