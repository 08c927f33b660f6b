#pragma once
// Keeps the festival saved while it is played: at every in-game hour and at
// each day's end (once the frame is over, so the save holds a whole frame),
// never once the result shows, when the save is cleared: a finished festival
// is not one to continue. A line the title left for the player (a save that
// could not be read) shows in its notice when the festival starts.
#include <cstdint>

#include "core/FloatVarriable.h"
#include "core/StringVarriable.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"
#include "sim/TaskMaster.h"

namespace pandal {

class SaveKeeper final : public Component {
    PANDAL_TYPE(SaveKeeper)

    Ref<FloatVarriable> inGameMinute;
    Ref<TaskMaster> clock;
    Ref<SceneObject> results;
    Ref<StringVarriable> notice;
    Ref<SceneObject> noticeBox;
    Ref<Text> noticeText;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;

    // At the end of this frame.
    void Save();
    void ClearSave();
    void CloseNotice();

private:
    std::int32_t lastHour = -1;
    bool timerWasOn = false;
    bool finished = false;
};

} // namespace pandal
