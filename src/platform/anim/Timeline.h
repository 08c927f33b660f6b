#pragma once
// A cut-scene: a playhead in game time over the TimelineTrack components of
// this object. Play() starts from the beginning (also when already playing)
// and acts on the tracks' keys at time 0 at once; each frame the playhead moves
// by Time::DeltaTime. At the end every key up to the end has acted, the
// timeline stops and `onFinished` runs.
//
// Stop() halts it where it is and does not run `onFinished`: a cut-scene cut
// short (a character marked for a conversation) did not finish, and its end
// responses (such as restarting the clock) must not run. While the object is
// hidden the playhead waits.
//
// In a scene file:
//   {"name": "Cutscene", "components": [
//     {"type": "Timeline", "duration": 4, "onFinished": [{"target": "Clock:TaskMaster", "call": "StartTimer"}]},
//     {"type": "ActivationTrack", "target": "Guest", "start": 0.5, "end": 3.5},
//     {"type": "MoveTrack", "target": "Guest", "times": [0.5, 2], "positions": [[0, 0], [4, 1]]},
//     {"type": "AnimationTrack", "animator": "Guest:Animator", "times": [0.5, 2], "states": ["Walk", "Wave"]},
//     {"type": "AudioTrack", "source": "Drums:AudioSource", "times": [1]},
//     {"type": "ResponseTrack", "times": [3], "responses": [{"show": "Banner"}]}]}
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ResponseList.h"

namespace pandal {

class TimelineTrack;

class Timeline : public Component {
    PANDAL_TYPE(Timeline)

    float duration = 0.0f; // seconds; 0: the last key of any track
    bool playOnAwake = false;
    // Starts over at the end instead of finishing (a character's idle scene on
    // the map); it runs until stopped and never runs `onFinished`.
    bool loop = false;
    ResponseList onFinished;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    float PlayTime() const { return time; }
    float Duration() const;

    void OnStart() override;
    void OnFrame() override;

private:
    void AdvanceTracks(float from, float to);

    bool playing = false;
    float time = 0.0f;
    // Bumped by every Play and Stop, so a track that restarts or stops the
    // timeline from inside a step ends that step's walk.
    unsigned runs = 0;
};

} // namespace pandal
