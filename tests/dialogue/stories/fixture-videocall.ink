// The video-call presenter's test story.
Shreya: Can everyone hear me?
Welcome
Laura: Hello
mr. de: Quiet in lower case.
Mr. De: Loud and clear.
* [Yes] Laura: Yes!
* [No] Laura: No.
- Panditji: Blessings. #Success #End
-> END
