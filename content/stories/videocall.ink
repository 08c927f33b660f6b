// The committee's video call: everyone on one screen, from the beginning.
// The video-call presenter binds nothing, so this story calls no external functions.
Shreya: Is everyone here? Mrs. Sarkar, Ayush, Mr. De, Mrs. Roy, Panditji?
Mrs. Sarkar: Yes, yes, we can all see you. Ayush, your camera is pointing at the ceiling fan.
Ayush: That is my good side.
Mr. De: Can we be quick? I have dal on the stove.
Shreya: Mahalaya was this morning. The radio woke the whole para at four, as always. The countdown has begun.
Shreya: This year Laura is organising our puja. Be nice to her.
Laura: Hello everyone! I will do my best. I have a checklist. I have three checklists.
* [Ask for help]
    Laura: I will need every one of you.
    Mrs. Roy: Of course. Just do not touch my marigolds.
    Mr. De: The kitchen is ready when you are. The dal is not. Excuse me.
* [Ask about the statue]
    Laura: When does Ma Durga arrive from Kumartuli?
    Ayush: On Shashthi evening, on a truck, with twelve boys and a lot of shouting.
    Mrs. Sarkar: Carefully. Last year somebody sneezed on the crown.
* [Ask about the money]
    Laura: How much do we have?
    Mrs. Sarkar: Five thousand, collected door to door. Every note has a name and an aunty attached.
    Mr. De: And half of it is already promised to the rice. Excuse me, the dal.
* [Ask about the days]
    Laura: Walk me through the days?
    Panditji: Shashthi, the Bodhon. Ashtami, pushpanjali and the Sandhi Puja. Then Dashami, and she goes home.
    Mrs. Roy: And in between, my cultural evening. Put it in capital letters.
- Panditji: May Ma Durga bless the festival, and all of you. And the dal.
Shreya: See you at the pandal! # Success # End
-> END
