// Visit counts when a knot diverts to itself, directly and from its own choices, against a divert from outside.
VAR loops = 0
-> pond
=== pond ===
Pond visits {pond}, loops {loops}.
~ loops++
{loops < 3: -> pond}
+ [Splash] Splash.
    {loops < 5: -> pond}
+ [Walk off] -> path
- -> path
=== path ===
Path visits {path}.
{path < 3: -> back_to_path}
Pond was visited {pond} time{pond != 1:s}; looped {loops} times.
-> END
=== back_to_path ===
-> path
