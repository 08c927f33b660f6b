// Diverts to variables and divert-target values: stored, passed as parameters, compared and chosen at run time.
VAR next = -> east
VAR visited = 0
Start.
-> go(next)
=== go(-> where) ===
Going somewhere.
~ visited++
-> where
=== east ===
East gate.
{next == -> east: Still pointed east.}
~ next = -> west
-> go(next)
=== west ===
West gate.
~ temp route = pick(visited)
-> route
=== function pick(n) ===
{ n > 1:
    ~ return -> home
- else:
    ~ return -> west
}
=== home ===
Home after {visited} trips.
{next != -> east: The sign now points west.}
-> END
