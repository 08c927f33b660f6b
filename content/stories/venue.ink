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

VAR totalBudget = 5000

-> DONE

// ---- Conversations on the clock ------------------------------------------------------

=== Ayush_Statue ===
Ayush: Didi! The truck for Ma Durga is outside the storage. The driver says he has "exactly twenty minutes, not one more".
Laura: Twenty minutes to carry a goddess down three flights of stairs?
Ayush: Twelve of us, one goddess, one very narrow staircase. We have done it for ten years. Mostly without dropping anyone.
* [Go now, carefully]
    Laura: Go now. And someone hold the crown like it is made of glass.
    Ayush: It IS made of glass. Mostly glitter and glass. Hence the shouting.
    ~ AddToScore(5)
* [Wait for the evening crowd to clear]
    Laura: Let the evening crowd pass first. Nobody needs a stampede on Hindustan Road.
    Ayush: Then the driver will charge us waiting money. I will negotiate. With tea.
- Ayush: One problem. The storage padlock is the old picture lock Dadu made. Nobody remembers the picture.
Laura: Show me the pieces. I was good at puzzles before I became a festival organiser.
~ OpenJigsaw()
Ayush: Quickly, quickly, the driver is looking at his watch again. # Success
-> DONE

=== Morning_Briefing ===
Mrs. Sarkar: Good morning, Laura. Have you eaten? You look like you have not eaten.
Laura: Two biscuits and a lot of tea, Mashima.
Mrs. Sarkar: That is not food, that is a rumour. Now, tonight the pandal opens. Is every task in good hands?
* [Yes, everyone knows their job]
    Laura: Everyone has a task, a budget and my phone number.
    Mrs. Sarkar: Your phone number. Brave girl. They will call you about the weather.
* [I am not sure about a few]
    Laura: A few of them worry me.
    Mrs. Sarkar: Worry is good. Worry means you are paying attention. Check the list once more.
- Mrs. Sarkar: One more thing. Every year somebody draws the yantra for the altar wrong. This year, you check it.
~ InitiatePuzzleYantra()
Laura: I will check it myself. # Success
-> DONE

=== MrsRoy_Decoration ===
Mrs. Roy: Laura, look at these marigolds. Beautiful, no? And there are four thousand of them. And three of us.
* [Send more volunteers]
    ~ OpenVoulenteerList()
    Laura: Let me find you more hands.
    Mrs. Roy: Find me people with patience. Not the boys who eat the sweets meant for the garlands. # Success
* [Order ready-made garlands]
    ~ OpenVendorList()
    Laura: I will order some ready-made ones from the market.
    Mrs. Roy: Ready-made! My mother is turning in her... fine. Only for the back rows. # Success
* [Manage with what we have]
    Laura: We will manage with what we have.
    Mrs. Roy: Then the garlands will be ready for next year's puja. I will tell Ma Durga you said so. # Cancel
-
~ InitiatePuzzleFestival()
Mrs. Roy: While you are here: the children are asking which festival the pandal theme is about. Test yourself.
-> DONE

=== MrDe_Quiz ===
Mr. De: Aha, our organiser! Quiz time. The winner gets extra payesh. Which demon did Ma Durga defeat?
* [Mahishasura]
    ~ AddToScore(5)
    Laura: Mahishasura, the buffalo demon.
    Mr. De: Correct! You have earned payesh. Small bowl. The big bowls are for the priests. # Success
* [Ravana]
    ~ WrongAnswer()
    Laura: Ravana?
    Mr. De: Arre, no! That was Lord Rama's fight. Go and sit with the children's group. # Cancel
* [The traffic on the Bypass]
    ~ WrongAnswer()
    Laura: The traffic on the Bypass?
    Mr. De: Ha! Nobody has defeated that. Not even Ma Durga. # Cancel
-
~ InitiatePuzzleDurga()
Mr. De: For the children I have a picture round too. Which one is Ma Durga? Show them how it is done.
-> DONE

// ---- Goof-ups: the first talk, and the talk that resolves it ------------------------

=== flower_missing_from_bodhon ===
Mrs. Sarkar: Laura! The lotuses for the Bodhon have not come. One hundred and eight lotuses. We have eleven.
Laura: Eleven? Where are the other ninety-seven?
Mrs. Sarkar: On a truck somewhere between the ghat and my blood pressure. {GetSelectedTaskName()} cannot begin without them.
Mrs. Sarkar: Panditji knows the flower sellers at the ghat. Go and talk to him, quickly.
~ MarkNPC("Panditji")
~ GoofupNotResolved()
Laura: I am going. # Cancel
-> DONE

=== flower_missing_resolved ===
Panditji: Ah, Laura. Mrs. Sarkar phoned me before you could walk here. Lotuses, yes?
Panditji: My nephew sells flowers at the ghat. He has lotuses. He also has a bicycle with one pedal.
* [Pay for a rickshaw (200)]
    ~ PayMoney(200)
    ~ totalBudget = totalBudget - 200
    ~ GoofupResolved()
    Laura: Put him and the lotuses in a rickshaw. I will pay.
    Panditji: Within the hour they will be here. Ma Durga will not even notice she waited. # Success
* [Ask him to pedal faster]
    Laura: Can he not pedal faster?
    Panditji: With one pedal? Beta, he will reach by Dashami. Think again and come back to me. # Cancel
- -> DONE

=== Flower_deco_is_getting_late ===
{GetSelectedVoluenteerName()}: The garlands for the pandal gate are not strung yet. My fingers are made of needles now.
* [Send more people]
    ~ OpenVoulenteerList()
    Laura: I will send you more hands right now.
    {GetSelectedVoluenteerName()}: Bless you. Send the ones who can tie a knot. # Success
* [Ask Mrs. Roy how she does it]
    ~ MarkNPC("Mrs. Roy")
    ~ GoofupNotResolved()
    Laura: Mrs. Roy has done this for twenty years. I will ask her for help.
    {GetSelectedVoluenteerName()}: Go. She will say she is too busy, then she will come anyway. # Cancel
- -> DONE

=== Flower_deco_resolved ===
Mrs. Roy: Too busy, too busy. Who is stringing the gate garlands? Show me.
Mrs. Roy: Aiyo. You are tying them like shoelaces. Three knots, then the mango leaf, then the marigold.
~ GoofupResolved()
Laura: Three knots, mango leaf, marigold. Got it.
Mrs. Roy: With me there, they will finish before the aarti. Now go, you are in my light. # Success
-> DONE

=== Need_more_prasad ===
Mr. De: Laura, we have a crisis. Twice as many people came for bhog. The khichuri is disappearing like magic.
Mr. De: Ashtami bhog, and half the para is still standing in the queue with empty plates!
* [Order from a caterer]
    ~ OpenVendorList()
    Laura: Let me call a caterer with big pots.
    Mr. De: Big pots, and a man who can carry them. # Success
* [Buy more rice and lentils (500)]
    ~ PayMoney(500)
    ~ totalBudget = totalBudget - 500
    Laura: I will pay for more rice and dal. Start another pot.
    Mr. De: Another pot! You are a good person. The labanya will be a bit late, but it will be hot. # Success
* [Ask Mrs. Sarkar to stretch it]
    ~ MarkNPC("Mrs. Sarkar")
    ~ GoofupNotResolved()
    Laura: Mrs. Sarkar can feed a hundred people with one pot. I will ask her.
    Mr. De: She can. Nobody knows how. Go. # Cancel
- -> DONE

=== Need_more_prasad_resolved ===
Mrs. Sarkar: More guests than food? This happens every year, and every year Mr. De is surprised.
Mrs. Sarkar: Smaller ladles, more payesh, and a big smile at the front of the queue. Nobody complains to a smile.
~ GoofupResolved()
Laura: Smaller ladles. Big smile. Thank you, Mashima.
Mrs. Sarkar: And eat something yourself this time. # Success
-> DONE

=== Cultural_program_assistant_confusions ===
Mrs. Roy: Laura, disaster. Nobody knows who performs after the dhunuchi dance.
Laura: Is there not a list?
~ temp copies = GetItem("programme list")
Mrs. Roy: There are {copies} lists. They do not agree. One of them is a shopping list.
Mrs. Roy: Ayush printed them. Ask Ayush which one is real.
~ MarkNPC("Ayush")
~ GoofupNotResolved()
Laura: I will find Ayush. # Cancel
-> DONE

=== Cultural_program_resolved ===
Ayush: Lists? Oh. I printed the draft, the final, and my mother's shopping list. Sorry.
Ayush: The final one says: the children's dance first, then Rabindrasangeet, then the dhunuchi, then the quiz.
~ GoofupResolved()
Laura: And eggs, onions and two kilos of potatoes?
Ayush: That part is for my mother. Please do not announce it. # Success
-> DONE

=== Soundcheck_mishap_during_quiz ===
Ayush: The speakers squeal every time the quizmaster opens his mouth. Mr. De thinks it is a ghost.
* [Let Ayush fix the wiring]
    Laura: It is not a ghost, it is a cable. Can you fix it?
    Ayush: A loose cable behind the stage. Give me five minutes and nobody touch the red switch.
    Laura: Nobody touches the red switch. # Success
* [Rent a new sound system (300)]
    ~ PayMoney(300)
    ~ totalBudget = totalBudget - 300
    Laura: Rent a new system. I am not losing the quiz to a squeak.
    Ayush: Rich people's solution. Okay, I will call my cousin. # Success
- -> DONE

=== Soundcheck_resolved ===
Ayush: The squeal is gone. It was a loose cable, and a pigeon, and then a loose cable again.
~ GoofupResolved()
Laura: A pigeon?
Ayush: He is fine. He is now our biggest fan. # Success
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
