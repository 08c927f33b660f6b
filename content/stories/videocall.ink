// The video call at the start of the game: everyone on one screen.
Shreya: Is everyone here? Mrs. Sarkar, Ayush, Mr. De, Mrs. Roy?
Mrs. Sarkar: Yes, yes, we can all see you.
Ayush: My camera is not working but I'm here!
Shreya: This year Laura is organising the puja.
Laura: Hello everyone! I will do my best.
* [Ask for help]
    Laura: I will need all of you.
    Mr. De: The kitchen is ready when you are.
* [Ask about the schedule]
    Laura: When does the statue arrive?
    Mrs. Roy: On the first evening, from the storage.
- Panditji: May Ma Durga bless the festival.
Shreya: See you at the pandal! # End
-> END
