// The venue conversations. The game jumps here to the knot a record names;
// the beginning itself says nothing. Lines are "Speaker: words"; the player is Laura.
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

VAR totalBudget = 12000

-> DONE

=== Ayush_Statue ===
Ayush: Didi, the truck for the statue is here. Shall we bring Ma Durga from the storage now?
* [Yes, let's go]
    Laura: Yes! Carefully, the crown is fragile.
    Ayush: Don't worry, we have done this for ten years.
    ~ AddToScore(5)
* [Wait for the crowd to clear]
    Laura: Let the evening crowd pass first.
    Ayush: Then we will be late for the Bodhon...
- Ayush: Before we go, can you solve the idol's puzzle? The old storage lock has a picture on it.
~ OpenJigsaw()
Laura: Show me. # Success
-> DONE

=== Morning_Briefing ===
Mrs. Sarkar: Good morning. The pandal opens tonight; is every task in good hands?
Laura: I think so. # Success
-> DONE

=== MrsRoy_Decoration ===
Mrs. Roy: The marigolds have come, but I need more hands for the garlands.
* [Send more volunteers]
    ~ OpenVoulenteerList()
    Laura: Let me find you someone. # Success
* [Order from a florist]
    ~ OpenVendorList()
    Laura: I will order ready-made garlands. # Success
* [Manage with what we have]
    Mrs. Roy: Then it will be slow. # Cancel
- -> DONE

=== MrDe_Quiz ===
Mr. De: Quiz time! Which demon did Ma Durga defeat?
* [Mahishasura]
    ~ AddToScore(5)
    Mr. De: Correct! # Success
* [Ravana]
    ~ WrongAnswer()
    Mr. De: No, no, that was Lord Rama's battle. # Cancel
- Mr. De: For the children, I have a picture quiz too.
~ InitiatePuzzleDurga()
-> DONE

=== flower_missing_from_bodhon ===
Mrs. Sarkar: The lotuses for the Bodhon are missing! {GetSelectedTaskName()} cannot go on.
Laura: Who can find 108 lotuses at this hour?
Mrs. Sarkar: Panditji knows the flower sellers at the ghat. Go and talk to him.
~ MarkNPC("Panditji")
~ GoofupNotResolved()
-> DONE

=== flower_missing_resolved ===
Panditji: I sent my nephew to the ghat; the lotuses are on the way.
* [Pay for a rickshaw (200)]
    ~ PayMoney(200)
    Panditji: They will be here within the hour. # Success
* [Ask him to walk]
    ~ GoofupNotResolved()
    Panditji: Walking? It will take all night. # Cancel
- -> DONE

=== Flower_deco_is_getting_late ===
{GetSelectedVoluenteerName()}: The garlands are not strung yet. We need more people.
~ OpenVoulenteerList()
Laura: I will send help. # Success
-> DONE

=== Flower_deco_resolved ===
Mrs. Roy: With more hands, we will finish by the aarti.
~ GoofupResolved()
~ ResumeWork()
Laura: Wonderful. # Success
-> DONE

=== Need_more_prasad ===
Mr. De: Twice as many guests came for bhog! We need more khichuri.
* [Order from a caterer]
    ~ OpenVendorList()
    Laura: Let me call a caterer. # Success
* [Buy rice and lentils (500)]
    ~ PayMoney(500)
    Mr. De: I will start another pot. # Success
- -> DONE

=== Need_more_prasad_resolved ===
Mr. De: Everyone has eaten. Not a grain left!
~ ResumeWork()
-> DONE

=== Cultural_program_assistant_confusions ===
Mrs. Roy: Nobody knows who performs after the dhunuchi dance!
Laura: Let me look at the list.
~ temp items = GetItem("programme list")
Mrs. Roy: There are {items} copies and they disagree.
~ InitiatePuzzleFestival()
~ GoofupNotResolved()
-> DONE

=== Cultural_program_resolved ===
Mrs. Roy: Sorted. The children's dance goes first.
~ ResumeWork()
-> DONE

=== Soundcheck_mishap_during_quiz ===
Ayush: The speakers squeal every time the quizmaster speaks!
~ InitiatePuzzleYantra()
~ MarkNPC("Ayush")
Laura: Let me see the wiring. # Success
-> DONE

=== Soundcheck_resolved ===
Ayush: A loose cable. All fixed.
~ ResumeWork()
-> DONE

// Fallbacks, so the story also runs where nothing is bound (the story players).
=== function GetItem(itemName) ===
~ return 2
=== function MarkNPC(npcName) ===
~ return
=== function GoofupNotResolved() ===
~ return
=== function GoofupResolved() ===
~ return
=== function GetSelectedTaskName() ===
~ return "the task"
=== function GetSelectedVoluenteerName() ===
~ return "Volunteer"
=== function AssignTask() ===
~ return
=== function ResumeWork() ===
~ return
=== function PayMoney(amount) ===
~ return
=== function AddToScore(amount) ===
~ return
=== function WrongAnswer() ===
~ return
=== function OpenVoulenteerList() ===
~ return
=== function OpenVendorList() ===
~ return
=== function OpenJigsaw() ===
~ return
=== function InitiatePuzzleDurga() ===
~ return
=== function InitiatePuzzleFestival() ===
~ return
=== function InitiatePuzzleYantra() ===
~ return
