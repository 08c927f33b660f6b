// Weave: nested choices, nested gathers, labelled gathers and choices, read counts of labels.
// variant deep: --choices 1,1,0
// variant other: --choices 2,0,1
The drummers gather by the gate.
* (ask) "Where is the stage?"
    "Past the food stalls," says one.
    ** "And the idol?"
        "Inside, of course."
    ** "Thanks."
    -- (thanked) You nod along.
* (watch) You watch them practise.
    ** [Clap] You clap.
        *** [Loudly] Very loudly.
        *** [Softly] Very softly.
        --- The beat goes on.
    ** [Stay silent] You keep still.
* [Leave] You leave them be.
    -> after
- (beat) The drums start up.
{ask: You asked the way.}
{watch: You watched. {thanked: Odd.}}
{beat > 0: The beat was heard {beat} time{beat != 1:s}.}
- (after) Later, the crowd grows.
* Join them
* Stay back
- -> END
