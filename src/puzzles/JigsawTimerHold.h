#pragma once
// Holds the jigsaw's countdown while a box that is not the jigsaw's own shows
// over it (a task's stage card, the day's end): the player cannot work on the
// pieces then, so the time is not theirs to lose. When the last such box goes
// the countdown goes on, unless a verdict of the jigsaw (solved, time up)
// shows by then.
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "puzzles/JigsawTimer.h"

namespace pandal {

class JigsawTimerHold final : public Component {
    PANDAL_TYPE(JigsawTimerHold)

    Ref<JigsawTimer> timer;
    std::vector<Ref<SceneObject>> boxes;
    std::vector<Ref<SceneObject>> verdicts;

    void OnStart() override;
    void OnFrame() override;

private:
    bool holding = false;
};

} // namespace pandal
