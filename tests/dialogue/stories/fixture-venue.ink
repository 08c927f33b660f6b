// Small conversations for the venue presenter's tests, one knot a case.
EXTERNAL GetItem(itemName)
EXTERNAL MarkNPC(npcName)
EXTERNAL GoofupNotResolved()
EXTERNAL GoofupResolved()
EXTERNAL GetSelectedTaskName()
EXTERNAL GetSelectedVoluenteerName()
EXTERNAL AssignTask()
EXTERNAL ResumeWork()
EXTERNAL PayMoney(amount)
EXTERNAL AddToScore(amount)
EXTERNAL WrongAnswer()
EXTERNAL OpenVoulenteerList()
EXTERNAL OpenVendorList()
EXTERNAL OpenJigsaw()
EXTERNAL InitiatePuzzleDurga()
EXTERNAL InitiatePuzzleFestival()
EXTERNAL InitiatePuzzleYantra()
LIST Flowers = lotus, marigold
VAR totalBudget = 1000
-> DONE

=== speakers ===
Ayush: First line.
Welcome
Laura: Hello
Ayush: Yes: now
Stranger: Who am I?
mr. de: Quiet in lower case.
Mr. De: Loud and clear.
-> END

=== five ===
Ayush: Pick one.
* [One] Laura: One.
* [Two] Laura: Two.
* [Three] Laura: Three.
* [Four] Laura: Four.
* [Five] Laura: Five.
- Ayush: Noted.
-> END

=== cancel_success ===
Ayush: All set. #Cancel #Success
-> END

=== success_cancel ===
Ayush: Not today. #Success #Cancel
-> END

=== puzzle ===
Ayush: Solve this first.
~ OpenJigsaw()
~ InitiatePuzzleYantra()
Ayush: The yantra, then.
-> END

=== sent_elsewhere ===
Ayush: Ask Mr. De, he has the keys.
~ MarkNPC("Mr. De")
~ GoofupNotResolved()
Laura: I'll go.
-> END

=== resolved ===
Mr. De: Here are the keys.
~ GoofupResolved()
Laura: Thank you!
-> END

=== plain ===
Mr. De: Good evening.
-> END

=== broken ===
Ayush: This will break.
~ temp sum = Flowers.lotus + 1.5
Ayush: Never shown.
-> END

=== three ===
Ayush: One.
Ayush: Two.
Ayush: Three.
* [Done] Laura: Done.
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
~ WrongAnswer()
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
=== call_mark ===
~ MarkNPC("Nobody")
Ayush: Marked nobody.
-> END
