// The committee's video call: everyone on one screen, from the beginning.
// The video-call presenter binds nothing, so this story calls no external functions.
Shreya: Is everyone here? Mrs. Sarkar, Ayush, Mr. De, Mrs. Roy, Panditji?
Mrs. Sarkar: Yes, yes, we can all see you. Ayush, your camera is pointing at the ceiling fan.
Ayush: That is my good side.
Mr. De: Can we be quick? I have dal on the stove.
Shreya: This year Laura is organising our puja. Be nice to her.
Laura: Hello everyone! I will do my best. I have a checklist. I have three checklists.
* [Ask for help]
    Laura: I will need every one of you.
    Mrs. Roy: Of course. Just do not touch my marigolds.
    Mr. De: The kitchen is ready when you are. The dal is not. Excuse me.
* [Ask about the statue]
    Laura: When does Ma Durga arrive from the storage?
    Ayush: On the first evening, on a truck, with twelve boys and a lot of shouting.
    Mrs. Sarkar: Carefully. Last year somebody sneezed on the crown.
- Panditji: May Ma Durga bless the festival, and all of you. And the dal.
Shreya: See you at the pandal! # Success # End
-> END
