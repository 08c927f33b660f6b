// The venue conversations. The game jumps here to the knot a record names;
// the beginning itself says nothing. Lines are "Speaker: words"; the player is Laura.
// A goof-up's first talk runs at the character of whoever was leading the task,
// so it speaks as that person, named before any MarkNPC moves the selection. A
// resolve knot runs at whoever was starred last; a wrong errand sends the player
// on to the right person, and a wrong answer stars the same person again, so the
// task stays halted but the player can always come back.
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

// ---- Day 1, Shashthi: the goddess arrives and wakes ----------------------------------

=== Ayush_Statue ===
Ayush: Didi! The truck from Kumartuli is outside the storage. Ma Durga is wrapped in newspaper and prayers.
Ayush: The driver says he has "exactly twenty minutes, not one more".
Laura: Twenty minutes to carry a goddess down three flights of stairs?
Ayush: Twelve of us, one goddess, one very narrow staircase. We have done it for ten years.
* [Go slowly, carefully #good]
    Laura: Slowly. Ten arms, ten weapons, one bump and Ma loses her trident. Hold the crown like glass.
    Ayush: It IS glass. Mostly glitter and glass. Hence the shouting.
    ~ AddToScore(5)
* [Hurry before he leaves]
    Laura: Hurry! If the driver leaves, she spends the puja in a godown.
    ~ WrongAnswer()
    Ayush: Hurry, on those stairs? Last time we hurried, Kartik lost his peacock. Slowly it is.
- Ayush: One problem. The storage padlock is the old picture lock Dadu made. Nobody remembers the picture.
Laura: Show me the pieces. I was good at puzzles before I became a festival organiser.
~ OpenJigsaw()
Ayush: Quickly, quickly, the driver is looking at his watch again. # Success
-> DONE

=== Bodhon_Evening ===
Panditji: Laura, come. The sun is going down, and the Bodhon begins at dusk under the bel tree.
Panditji: Tell me, beta. What does the Bodhon do?
* [It wakes the goddess #good]
    Laura: It wakes Ma Durga. The gods are asleep in autumn, so we call her early.
    ~ AddToScore(10)
    Panditji: Very good. Rama did it first, before his battle. We have copied him ever since.
* [It sends her home]
    Laura: It sends her back to Kailash?
    ~ WrongAnswer()
    Panditji: No, no, that is Dashami, with tears and sindoor. Tonight she wakes up.
* [It starts the bhog]
    Laura: It starts the cooking?
    ~ WrongAnswer()
    Panditji: Mr. De would agree. But no: tonight we wake her. The khichuri can wait for Ashtami.
- Panditji: Now the ghot, the holy pot, sits on a yantra drawn in vermilion. The boys drew three.
Panditji: Only one is right. You choose, I will bless whichever you pick. Choose well.
~ InitiatePuzzleYantra()
Laura: I will find the right one. # Success
-> DONE

=== Pandal_Opens ===
Mr. De: Laura, the pandal is open and the pandal-hoppers have found us. Half of Kolkata is in our lane.
Mr. De: They come in from both ends, stop in the middle for selfies with Ma, and nobody moves.
* [One way in, one way out #good]
    Laura: In by the gate, round the idol, out by the sweet stall. One way only.
    ~ AddToScore(10)
    Mr. De: One way, past the rosogollas. They will move, and they will buy. Genius.
* [Close the gate for a while]
    Laura: Close the gate for half an hour.
    ~ WrongAnswer()
    Mr. De: Close the gate on Shashthi night? The whole para will climb the wall. One way in, one way out, I say.
* [Let them sort it out]
    Laura: They are grown-ups. They will sort it out.
    ~ WrongAnswer()
    Mr. De: Grown-ups, in a pandal queue? I will put up a rope. One way in, one way out.
- Mr. De: The dhakis are coming at nine. Then nobody will hear anything anyway. # Success
-> DONE

// ---- Day 2, Ashtami: flowers, bhog and the hundred and eight lamps --------------------

=== Morning_Briefing ===
Mrs. Sarkar: Good morning, Laura. Have you eaten? You look like you have not eaten.
Laura: Two biscuits and a lot of tea, Mashima.
Mrs. Sarkar: Good. Today that is correct: no food before the pushpanjali. Half the para is fasting.
Mrs. Sarkar: Four hundred people will offer flowers in three rounds. What do they hold in their hands?
* [Flowers and bel leaves #good]
    Laura: Marigold, hibiscus and bel leaves, and they say the mantra after Panditji.
    ~ AddToScore(10)
    Mrs. Sarkar: Good girl. Three rounds, and nobody throws them before the last word.
* [Sweets for the goddess]
    Laura: Sandesh for the goddess?
    ~ WrongAnswer()
    Mrs. Sarkar: Sandesh comes after. Flowers and bel leaves, beta. Write it on your hand.
* [Their phones, to film it]
    Laura: Their phones, to film it for the family group?
    ~ WrongAnswer()
    Mrs. Sarkar: Every year. Every year! Flowers and bel leaves. Phones in the pocket.
- Mrs. Sarkar: Now go. At four we have the Sandhi Puja, and I want the lamps counted twice. # Success
-> DONE

=== MrsRoy_Decoration ===
Mrs. Roy: Laura, look at these marigolds. Beautiful, no? There are four thousand of them. And three of us.
* [Send more volunteers #good]
    ~ OpenVoulenteerList()
    Laura: Let me find you more hands.
    ~ AddToScore(10)
    Mrs. Roy: Find me people with patience. Not the boys who eat the sweets meant for the garlands. # Success
* [Order ready-made garlands]
    ~ OpenVendorList()
    Laura: I will order some ready-made ones from the market.
    Mrs. Roy: Ready-made! My mother is turning in her... fine. Only for the back rows. # Success
* [Manage with what we have]
    Laura: We will manage with what we have.
    ~ WrongAnswer()
    Mrs. Roy: Then the garlands will be ready for next year's puja. I will tell Ma Durga you said so. # Cancel
-
~ InitiatePuzzleFestival()
Mrs. Roy: While you are here, the children made a picture list of what a puja needs. Check it for me.
-> DONE

=== Sandhi_Lamps ===
Panditji: Laura! The Sandhi Puja. Forty-eight minutes where Ashtami ends and Navami begins.
Panditji: One hundred and eight lamps, one hundred and eight lotuses, and the dhak starts at the exact moment.
* [Count them twice #good]
    Laura: I will count the lamps and the lotuses myself. Twice.
    ~ AddToScore(10)
    Panditji: A hundred and seven. See? Mrs. Sarkar has the last one in her handbag. Always.
* [Light them early]
    Laura: Shall we light them early, to be ready?
    ~ WrongAnswer()
    Panditji: Early? Beta, the moment is the whole puja. Before it, they are only lamps.
* [Start the dhak now]
    Laura: Start the dhak now, so it is loud?
    ~ WrongAnswer()
    Panditji: It will be loud. The whole para will be loud. At the moment, not before.
- Panditji: When the last lamp is lit, the dhak starts, and everyone forgets they are tired. # Success
-> DONE

// ---- Day 3, Dashami: the quiz, the dance and the farewell ------------------------------

=== MrDe_Quiz ===
Mr. De: Aha, our organiser! Quiz time. The winner gets extra payesh. Which demon did Ma Durga defeat?
* [Mahishasura #good]
    ~ AddToScore(10)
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
Mr. De: For the children I have a picture round too. Which things are Ma Durga's? Show them how it is done.
-> DONE

=== Samu_Dhunuchi ===
Samu: Laura-di! The dhunuchi dance is at four and I have the best move. I hold the burner in my teeth.
Laura: In your teeth. With burning coconut husk in it.
Samu: Two in the hands, one in the teeth. My uncle did it in 1994. He still has most of his eyebrows.
* [Hands only, and water nearby #good]
    Laura: Hands only. And a bucket of water behind the dhakis, please.
    ~ AddToScore(10)
    Samu: Hands only. Fine. I will spin twice as fast to make up for it. # Success
* [Teeth, but be careful]
    Laura: Teeth, but be careful.
    ~ WrongAnswer()
    Samu: Yes! Wait. Mrs. Sarkar heard that. She is coming. I am doing hands only. # Cancel
- -> DONE

=== Sindoor_Farewell ===
Mrs. Sarkar: Laura. The sindoor khela has begun. The married women are saying goodbye to Ma.
Mrs. Sarkar: Sweets to her lips, sindoor on her forehead, then on each other. Then the truck, then the ghat.
Mrs. Sarkar: Every year the boys want to leave for the immersion before the last woman has said goodbye.
* [Everyone says goodbye first #good]
    Laura: The truck waits. Everyone who wants to say goodbye says goodbye.
    ~ AddToScore(10)
    Mrs. Sarkar: That is how my mother did it. Asche bochor abar hobe. Next year, again.
* [Leave on time for the ghat]
    Laura: The ghat slot is fixed. The truck must leave on time.
    ~ WrongAnswer()
    Mrs. Sarkar: The ghat has waited a thousand years. It will wait ten minutes. Let them finish.
- Laura: Next year, again. # Success
-> DONE

// ---- Goof-ups: the first talk, and the talk that resolves it ------------------------

=== flower_missing_from_bodhon ===
~ temp lead = GetSelectedVoluenteerName()
{lead}: Laura! The lotuses for the Bodhon have not come. We need one hundred and eight. We have eleven.
Laura: Eleven? Where are the other ninety-seven?
{lead}: On a truck somewhere between the ghat and my blood pressure. {GetSelectedTaskName()} cannot go on without them.
* {lead != "Mrs. Sarkar"} [Ask Mrs. Sarkar for her flower man]
    ~ MarkNPC("Mrs. Sarkar")
    ~ GoofupNotResolved()
    Laura: Mrs. Sarkar has a flower seller for every emergency. I will go to her.
    {lead}: Go quickly. The sun does not wait for lotuses. # Cancel
* [Buy lotuses at the flower market]
    ~ OpenVendorList()
    Laura: I will buy them from the market. Pick a flower seller for me.
    {lead}: Mallick Ghat has lotuses. Phooler Dokan has prices. # Success
* {lead != "Samu"} [Ask Samu to find some]
    ~ MarkNPC("Samu")
    ~ GoofupNotResolved()
    Laura: Samu knows everyone. He will find lotuses.
    {lead}: Samu knows everyone who sells phone covers. Well, try. # Cancel
- -> DONE

=== flower_missing_resolved ===
~ temp lead = GetSelectedVoluenteerName()
{lead != "Mrs. Sarkar":
    {lead}: Lotuses? Didi, I can find you a lotus phone cover. Real ones, ask Mrs. Sarkar.
    ~ MarkNPC("Mrs. Sarkar")
    Laura: Mrs. Sarkar. Of course. # Cancel
    -> DONE
}
Mrs. Sarkar: {Lotuses, yes? Panditji phoned me before you could walk here.|Back again. Thought of something better for the lotuses?}
Mrs. Sarkar: My flower man's nephew has them at the ghat. He also has a bicycle with one pedal.
* [Pay for a rickshaw (200) #good]
    ~ PayMoney(200)
    ~ GoofupResolved()
    Laura: Put him and the lotuses in a rickshaw. I will pay.
    Mrs. Sarkar: Within the hour they will be here. Ma Durga will not even notice she waited. # Success
* [Ask him to pedal faster]
    ~ WrongAnswer()
    ~ MarkNPC("Mrs. Sarkar")
    Laura: Can he not pedal faster?
    Mrs. Sarkar: With one pedal? He will reach by Dashami. Think again and come back to me. # Cancel
- -> DONE

=== Flower_deco_is_getting_late ===
~ temp lead = GetSelectedVoluenteerName()
{lead}: The garlands for the pandal gate are not strung yet. My fingers are made of needles now.
* [Send more people]
    ~ OpenVoulenteerList()
    Laura: I will send you more hands right now.
    {lead}: Bless you. Send the ones who can tie a knot. # Success
* {lead != "Mrs. Roy"} [Ask Mrs. Roy how she does it]
    ~ MarkNPC("Mrs. Roy")
    ~ GoofupNotResolved()
    Laura: Mrs. Roy designed these garlands. I will ask her for help.
    {lead}: Go. She will say she is too busy, then she will come anyway. # Cancel
* [Buy ready-made garlands]
    ~ OpenVendorList()
    Laura: I will buy ready-made garlands for the back of the pandal.
    {lead}: Plastic marigolds? Ma Durga will pretend not to see. # Success
- -> DONE

=== Flower_deco_resolved ===
~ temp lead = GetSelectedVoluenteerName()
{lead != "Mrs. Roy":
    {lead}: Garlands? I only know the three-knot trick from watching Mrs. Roy.
    ~ MarkNPC("Mrs. Roy")
    Laura: Then Mrs. Roy it is. # Cancel
    -> DONE
}
Mrs. Roy: {Too busy, too busy. Who is stringing the gate garlands? Show me.|Back? Show me again. Slowly.}
Mrs. Roy: Aiyo. You are tying them like shoelaces. What comes after the three knots?
* [The mango leaf, then the marigold #good]
    ~ GoofupResolved()
    Laura: Three knots, mango leaf, marigold.
    Mrs. Roy: With me there, they will finish before the aarti. Now go, you are in my light. # Success
* [More glue]
    ~ WrongAnswer()
    ~ MarkNPC("Mrs. Roy")
    Laura: More glue?
    Mrs. Roy: Glue! On Ma Durga's gate! Go and think, and come back when you remember. # Cancel
- -> DONE

=== Need_more_prasad ===
~ temp lead = GetSelectedVoluenteerName()
{lead}: Laura, we have a crisis. Twice as many people came for bhog. The khichuri is disappearing like magic.
{lead}: Ashtami bhog, and half the para is still standing in the queue with empty plates!
* [Order from a caterer]
    ~ OpenVendorList()
    Laura: Let me call a caterer with big pots. Veg only, it is bhog.
    {lead}: Big pots, and a man who can carry them. # Success
* [Buy more rice and dal (500)]
    ~ PayMoney(500)
    Laura: I will pay for more rice and dal. Start another pot.
    {lead}: Another pot! You are a good person. The labra will be late, but it will be hot. # Success
* {lead != "Mrs. Sarkar"} [Ask Mrs. Sarkar to stretch it]
    ~ MarkNPC("Mrs. Sarkar")
    ~ GoofupNotResolved()
    Laura: Mrs. Sarkar can feed a hundred people with one pot. I will ask her.
    {lead}: She can. Nobody knows how. Go. # Cancel
- -> DONE

=== Need_more_prasad_resolved ===
~ temp lead = GetSelectedVoluenteerName()
{lead != "Mrs. Sarkar":
    {lead}: The bhog? Only Mrs. Sarkar can make one pot feed the whole para.
    ~ MarkNPC("Mrs. Sarkar")
    Laura: To Mrs. Sarkar, then. # Cancel
    -> DONE
}
Mrs. Sarkar: {More guests than food? This happens every year, and every year Mr. De is surprised.|Back again? The queue is getting longer, beta.}
Mrs. Sarkar: So. How do we stretch one pot of khichuri?
* [Smaller ladles and a smile #good]
    ~ GoofupResolved()
    Laura: Smaller ladles, more payesh, and a big smile at the front of the queue.
    Mrs. Sarkar: Nobody complains to a smile. And eat something yourself this time. # Success
* [Add water]
    ~ WrongAnswer()
    ~ MarkNPC("Mrs. Sarkar")
    Laura: Add water?
    Mrs. Sarkar: Khichuri soup for Ma Durga? Go, think, and come back with a real idea. # Cancel
- -> DONE

=== Cultural_program_assistant_confusions ===
~ temp lead = GetSelectedVoluenteerName()
{lead}: Laura, disaster. Nobody knows who performs after the dhunuchi dance.
Laura: Is there not a list?
~ temp copies = GetItem("programme list")
{lead}: There are {copies} lists. They do not agree. One of them is a shopping list.
* {lead != "Mrs. Roy"} [Ask Mrs. Roy for the order]
    ~ MarkNPC("Mrs. Roy")
    ~ GoofupNotResolved()
    Laura: Mrs. Roy rehearsed every act. She knows the real order.
    {lead}: She does. She rehearsed me twice. Go. # Cancel
* [Let the children go first]
    Laura: Children's dance first. Then we will work out the rest on stage.
    {lead}: Nobody argues with children in costume. Good. # Success
* {lead != "Samu"} [Ask Samu, he printed them]
    ~ MarkNPC("Samu")
    ~ GoofupNotResolved()
    Laura: Samu printed the lists. I will ask him.
    {lead}: Samu also printed last year's. Good luck. # Cancel
- -> DONE

=== Cultural_program_resolved ===
~ temp lead = GetSelectedVoluenteerName()
{lead != "Mrs. Roy":
    {lead}: Lists? I printed the draft, the final, and my mother's shopping list. Mrs. Roy knows which is which.
    ~ MarkNPC("Mrs. Roy")
    Laura: Mrs. Roy, then. # Cancel
    -> DONE
}
Mrs. Roy: {The running order? It is in my head, where nobody can spill tea on it.|Back? The children are still waiting in costume.}
Mrs. Roy: Children's dance, then Rabindrasangeet, then the dhunuchi. And then?
* [The quiz, then the prizes #good]
    ~ GoofupResolved()
    Laura: Then the quiz, and the prizes last, so everybody stays.
    Mrs. Roy: Exactly. You have been listening. Nobody listens. # Success
* [The prizes first]
    ~ WrongAnswer()
    ~ MarkNPC("Mrs. Roy")
    Laura: Prizes first, to keep everyone happy?
    Mrs. Roy: And then the hall empties like a pot of rosogolla. Think, and come back. # Cancel
- -> DONE

=== Soundcheck_mishap_during_quiz ===
~ temp lead = GetSelectedVoluenteerName()
{lead}: The speakers squeal every time the quizmaster opens his mouth. {lead != "Mr. De":Mr. De thinks|I think} it is a ghost.
* [Call the sound vendor]
    ~ OpenVendorList()
    Laura: It is not a ghost, it is a cable. I will call the sound people.
    {lead}: Tell them the red switch. Nobody knows what the red switch does. # Success
* [Rent a new sound system (300)]
    ~ PayMoney(300)
    Laura: Rent a new system. I am not losing the quiz to a squeak.
    {lead}: Rich people's solution. Okay, calling Shyam Sound. # Success
* {lead != "Samu"} [Ask Samu to look]
    ~ MarkNPC("Samu")
    ~ GoofupNotResolved()
    Laura: Samu fixed the club's speakers once. I will get him.
    {lead}: Once. With a spoon. Go. # Cancel
- -> DONE

=== Soundcheck_resolved ===
~ temp lead = GetSelectedVoluenteerName()
{lead != "Samu":
    {lead}: The speakers? I only touch the microphone to sing. Samu has the spoon.
    ~ MarkNPC("Samu")
    Laura: Samu, then. # Cancel
    -> DONE
}
Samu: {The squeal? I know this squeal.|Back! The squeal is still squealing.} Where do I look first?
* [Behind the stage #good]
    ~ GoofupResolved()
    Laura: Behind the stage, where the cables are.
    Samu: A loose cable, and a pigeon sitting on it. The pigeon is our biggest fan now. # Success
* [Inside the speaker]
    ~ WrongAnswer()
    ~ MarkNPC("Samu")
    Laura: Open the speaker?
    Samu: Open it? Ayush would kill me. Think of somewhere else and tell me. # Cancel
- -> DONE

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
