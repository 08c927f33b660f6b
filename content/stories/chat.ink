// The chat conversations: putting a volunteer on a task, Shreya's advice and
// the car that broke down. The game jumps to the knot it needs; the story keeps
// its memory between conversations, so people remember what was said before.
EXTERNAL GetItem(itemName)
EXTERNAL GetSelectedTaskName()
EXTERNAL GetSelectedVoluenteerName()
EXTERNAL AssignTask()
EXTERNAL ResumeWork()
EXTERNAL PayMoney(amount)
EXTERNAL AddToScore(amount)
EXTERNAL OpenVoulenteerList()
EXTERNAL OpenVendorList()
EXTERNAL GetDayCount()

VAR totalBudget = 5000

-> DONE

// ---- Putting someone on a task ---------------------------------------------------------
// Each volunteer says what they are good at and what they think of the task in
// front of them; a good fit sounds keen, a poor one says so.

=== Assign ===
{GetSelectedVoluenteerName()}: So. You want me on {GetSelectedTaskName()}?
+ [Yes, it is yours #good]
    ~ AssignTask()
    Laura: Yes. I trust you with it completely.
    {GetSelectedVoluenteerName()}: Consider it done. Well, consider it started. Done comes later. # Success
+ [Let me ask someone else]
    Laura: Let me think about who fits it best.
    {GetSelectedVoluenteerName()}: Take your time. Not too much time. The puja will not wait. # Cancel
- -> DONE

=== Assign_MrsSarkar ===
Mrs. Sarkar: Rituals, flowers, the Bodhon, the Sandhi Puja. Thirty years, Laura. Thirty.
Mrs. Sarkar: If it needs a conch shell and a strict face, it is my department.
{
- GetSelectedTaskName() == "Bodhon Flowers":
    Mrs. Sarkar: The Bodhon? Nobody else counts lotuses twice. I count them three times.
- GetSelectedTaskName() == "Ashtami Pushpanjali":
    Mrs. Sarkar: Pushpanjali. Flowers, bel leaves, and four hundred people fasting till noon. Give it to me.
- GetSelectedTaskName() == "Sandhi Puja":
    Mrs. Sarkar: A hundred and eight lamps, lit in the right minute. I can do it. Panditji can do it better.
- GetSelectedTaskName() == "Dhunuchi Dance":
    Mrs. Sarkar: I danced the dhunuchi before your mother was born. I know where the camphor is.
- GetSelectedTaskName() == "Prasad Distribution":
    Mrs. Sarkar: I will bless the khichuri. Cooking it for eight hundred? That is Mr. De.
- GetSelectedTaskName() == "Pandal Lights":
    Mrs. Sarkar: Ladders and wires at my age? Ask Mrs. Roy, she has the eye for it.
- else:
    Mrs. Sarkar: It is not my kind of work, but I have never said no to Ma Durga.
}
-> Assign

=== Assign_Ayush ===
Ayush: Wires, trucks, speakers, drivers. If it has a plug or a horn, I am your man.
{
- GetSelectedTaskName() == "Bringing the Durga statue from the storage":
    Ayush: The statue! I ride on the truck with her. You will not see me on the map after that.
    Ayush: Twelve boys, one goddess, zero scratches. That is the plan.
- GetSelectedTaskName() == "Dhak Drummers":
    Ayush: The dhakis come in from Bishnupur by the evening train. I know the platform.
- GetSelectedTaskName() == "Puja Quiz":
    Ayush: A quiz needs microphones that do not squeal. Only I know which cable is cursed.
- GetSelectedTaskName() == "Flower Decoration":
    Ayush: Four thousand marigolds up a bamboo frame? I can get a crew up the ladders.
- GetSelectedTaskName() == "Immersion Procession":
    Ayush: I brought her, I will take her to the ghat. Slowly, with the dhak in front.
- GetSelectedTaskName() == "Ashtami Pushpanjali":
    Ayush: Mantras? I can press play. Please give this one to Mrs. Sarkar.
- GetSelectedTaskName() == "Prasad Distribution":
    Ayush: Last time I cooked, the fire brigade came. Not the kitchen, please.
- else:
    Ayush: I can do it. Not my best thing, but I will not disappear. Unless I am on the truck.
}
-> Assign

=== Assign_MrDe ===
Mr. De: If it can be cooked, I can cook it. If it cannot be cooked, I will find a way.
{
- GetSelectedTaskName() == "Prasad Distribution":
    Mr. De: Ashtami bhog! Khichuri, labra, beguni, payesh. Last year eight hundred plates. Nobody left hungry.
- GetSelectedTaskName() == "Flower Decoration":
    Mr. De: My kitchen boys string marigolds between the pots. Forty hands, no sweets eaten. Mostly.
- GetSelectedTaskName() == "Clearing the Grounds":
    Mr. De: After the Navami crowd? I run a kitchen, I know where every plate ends up.
- GetSelectedTaskName() == "Immersion Procession":
    Mr. De: The truck, the crowd, the ghat steps. I have shouted at this procession for twenty years.
- GetSelectedTaskName() == "Bringing the Durga statue from the storage":
    Mr. De: I can lift her. But whoever rides the truck is gone for the day, and my dal burns without me.
- GetSelectedTaskName() == "Puja Quiz":
    Mr. De: I love a quiz! I do not love microphones. They hate me back.
- else:
    Mr. De: Not my speciality. But I work hard, and I bring snacks.
}
-> Assign

=== Assign_MrsRoy ===
Mrs. Roy: Give me colours, marigolds and a stage, and stay out of my light.
{
- GetSelectedTaskName() == "Pandal Lights":
    Mrs. Roy: The lights over the lane should look like a river of stars. I have drawn it already.
- GetSelectedTaskName() == "Cultural Programme":
    Mrs. Roy: The cultural evening is mine. Children's dance, Rabindrasangeet, and the running order in my head.
- GetSelectedTaskName() == "Dhunuchi Dance":
    Mrs. Roy: Dhunuchi! Smoke, dhak and spinning. I will teach the young ones without setting fire to them.
- GetSelectedTaskName() == "Flower Decoration":
    Mrs. Roy: I will design every garland. String four thousand of them? These hands paint, Laura. They do not knot.
- GetSelectedTaskName() == "Prasad Distribution":
    Mrs. Roy: I can make the plates look beautiful. Filling them is Mr. De's business.
- else:
    Mrs. Roy: I can do it, if nobody asks me to hurry.
}
-> Assign

=== Assign_Panditji ===
Panditji: Beta, during the puja I belong to Ma Durga. Between the pujas, I can help a little.
{
- GetSelectedTaskName() == "Sandhi Puja":
    Panditji: The Sandhi Puja is forty-eight minutes, no more, no less. I will have every lamp ready.
- GetSelectedTaskName() == "Bodhon Flowers":
    Panditji: I will be chanting at the Bodhon. Give the flowers to Mrs. Sarkar, she will not let one go missing.
- GetSelectedTaskName() == "Ashtami Pushpanjali":
    Panditji: I am the one reading the mantras. Somebody else must manage the flowers and the queue.
- else:
    Panditji: I know every flower seller from here to the ghat. And their uncles. But this is not priest's work.
}
-> Assign

=== Assign_Samu ===
Samu: I am free all week! Exams are over. Well, exams are postponed. Same thing.
Samu: I can carry, run, shout, and hold the ladder. Not climb the ladder. Hold it.
{
- GetSelectedTaskName() == "Clearing the Grounds":
    Samu: Sweeping! Finally a job where nobody asks me questions.
- GetSelectedTaskName() == "Dhunuchi Dance":
    Samu: I have been practising the dhunuchi in front of the mirror. My mirror is worried.
- else:
    Samu: I have never done {GetSelectedTaskName()}. But I watched someone do it once. From far.
}
-> Assign

// ---- Shreya's advice -----------------------------------------------------------------
// Shreya answers what the day holds: staffing on the scheduling day, then
// what each festival day brings and who to watch.

=== Mentor ===
~ temp day = GetDayCount()
Shreya: Laura! How is my favourite organiser? Sleeping, I hope. No? Thought so.
{day == 1: -> shashthi}
{day == 2: -> ashtami}
{day >= 3: -> dashami}
-> scheduling

= scheduling
+ [How do I choose who does what?]
    Laura: How do I choose who does what?
    Shreya: Look at what each one is good at. Put the cook in the kitchen, not on the ladder.
    Shreya: Mrs. Sarkar for rituals, Mrs. Roy for colour and the stage, Mr. De for food and crowds.
    Shreya: Ayush for wires and trucks. Panditji for the lamps. Samu for... enthusiasm.
+ [How do I keep the budget?]
    Laura: How do I keep the budget from running away?
    Shreya: Every task has a sweet spot. Spend much more and you waste money, much less and it goes wrong.
    Shreya: And write everything down. The committee will ask. The committee always asks.
+ [What if something goes wrong?]
    Laura: What if something goes wrong on the day?
    Shreya: Something will. Go and talk to the person it happened to. Then to the person who can fix it.
- -> goodbye

= shashthi
Shreya: Shashthi! Tonight Ma Durga arrives and wakes. Three things to watch.
+ [The statue]
    Laura: What about the statue?
    Shreya: Talk to the statue bringer before the truck leaves. After that they ride with her, off the map.
+ [The Bodhon]
    Laura: And the Bodhon?
    Shreya: A hundred and eight lotuses. If Mrs. Sarkar is not on it, count them yourself. Twice.
+ [The dhakis]
    Laura: The dhakis?
    Shreya: They come by road at night. Keep money for a mechanic. The Bypass eats cars.
- -> goodbye

= ashtami
Shreya: Ashtami, the big day. Pushpanjali, bhog, and the Sandhi Puja at the turn of the day.
+ [The bhog]
    Laura: What if the bhog runs out?
    Shreya: Order enough veg food for every guest, and put Mr. De in the kitchen. Nobody else.
+ [The garlands]
    Laura: The garlands are slow.
    Shreya: Mrs. Roy designs, she does not string. Give the crew to Mr. De or Ayush.
+ [The Sandhi Puja]
    Laura: And the Sandhi Puja?
    Shreya: Forty-eight minutes, a hundred and eight lamps. Panditji knows the moment. Trust him.
- -> goodbye

= dashami
Shreya: Dashami already. The cultural evening, the dhunuchi, and then we say goodbye to her.
+ [The cultural evening]
    Laura: The programme?
    Shreya: Mrs. Roy holds the running order in her head. Without her it becomes three lists.
+ [The quiz]
    Laura: The quiz?
    Shreya: Ayush on the sound, or the speakers will squeal. Squealing speakers are a Dashami tradition.
+ [The immersion]
    Laura: The immersion?
    Shreya: Let every woman finish the sindoor khela before the truck leaves. Then the ghat, with the dhak.
- -> goodbye

= goodbye
Shreya: You will be fine. Call me whenever you are stuck.
Laura: Thank you, Shreya. # Success
-> DONE

// ---- The car with the dhakis --------------------------------------------------------

=== Car_Broke_Down ===
{GetSelectedVoluenteerName()}: Laura, bad news. The car broke down on the Bypass. Right in the middle. Horns everywhere.
{GetSelectedVoluenteerName()}: {GetSelectedTaskName()} is stuck until we get moving again.
{GetSelectedVoluenteerName()}: The dhakis are sitting on their drums on the divider, playing for the traffic.
* [Pay a mechanic (300)]
    ~ PayMoney(300)
    Laura: Find a mechanic, I will pay for it.
    {GetSelectedVoluenteerName()}: There is one under the flyover who fixes everything with a hammer. Calling him. # Success
* [Borrow Shyam Sound's van]
    ~ OpenVendorList()
    Laura: Shyam Sound carries their speakers in a van. Let me book it. Wait there.
    {GetSelectedVoluenteerName()}: Quickly please. A cow has started looking at me. # Success
* [Everybody push #good]
    ~ ResumeWork()
    Laura: Everybody out and push. To the petrol pump.
    {GetSelectedVoluenteerName()}: Fine. Fine! Everybody push! {GetSelectedVoluenteerName() != "Samu":Samu, not|No, not} that way! # Success
* [Wait, it may start by itself]
    Laura: Give it ten minutes. Cars sometimes start again by themselves.
    {GetSelectedVoluenteerName()}: This one? It started by itself in 1998. Once. # Cancel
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
=== function GetDayCount() ===
~ return 0
