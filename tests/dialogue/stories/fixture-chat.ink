// Small conversations for the chat presenter's tests, one knot a case.
EXTERNAL GetItem(itemName)
EXTERNAL GetSelectedTaskName()
EXTERNAL GetSelectedVoluenteerName()
EXTERNAL AssignTask()
EXTERNAL ResumeWork()
EXTERNAL PayMoney(amount)
EXTERNAL AddToScore(amount)
EXTERNAL OpenVoulenteerList()
EXTERNAL OpenVendorList()
VAR totalBudget = 1000
-> DONE

=== chat_lines ===
Welcome
Laura: Hello
Ayush: Yes: now
Mrs. Roy: My turn.
* [Fine] Laura: Fine.
* [Later] Laura: Later. #Cancel
- -> END

=== many ===
~ temp i = 0
- (loop)
Ayush: Line {i}
~ i = i + 1
{i < 55: -> loop}
-> END

=== Mentor ===
Shreya: Advice.
-> END

=== Assign_Ayush ===
Ayush: Put me on it.
-> END

=== car ===
Ayush: The car broke down.
-> END

// ---- Bindings, one call a knot
=== call_get_item ===
Ayush: {GetItem("")} and {GetItem("lotus")}
-> END
=== call_names ===
Ayush: {GetSelectedTaskName()} by {GetSelectedVoluenteerName()}
-> END
=== call_assign ===
~ AssignTask()
Ayush: Assigned.
-> END
=== call_assign_twice ===
~ AssignTask()
~ AssignTask()
Ayush: Assigned twice.
-> END
=== call_resume ===
~ ResumeWork()
Ayush: Back to work.
-> END
=== call_pay ===
~ PayMoney(-50)
Ayush: Paid.
-> END
=== call_score ===
~ AddToScore(10)
Ayush: Scored.
-> END
=== call_lists ===
~ OpenVoulenteerList()
~ OpenVendorList()
Ayush: Lists.
-> END
=== call_budget ===
~ totalBudget = 250
Ayush: Budget.
-> END
