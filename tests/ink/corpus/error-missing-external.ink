// Runtime error: an external function with no binding and no ink fallback, even with fallbacks allowed.
EXTERNAL play_sound(name)
Before the sound.
~ play_sound("conch")
After the sound.
-> END
