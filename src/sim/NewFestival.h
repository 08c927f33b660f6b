#pragma once
// A new festival starts from the records as authored: the first festival of a
// run keeps a copy of every task, volunteer, vendor, goof-up, talk and food,
// and each later one (the result screen's "Play again") puts them back, so no
// order, assignment or "Busy" carries over from the last game. It acts when
// created, before any component of the scene starts and reads a record.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class NewFestival final : public Component {
    PANDAL_TYPE(NewFestival)

    void OnCreate() override;
};

} // namespace pandal
