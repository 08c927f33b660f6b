#pragma once
// A depth zone of the map: the avatar walking into its trigger takes the
// zone's drawing order, so that it passes in front of or behind the scenery
// there. Leaving restores nothing; the last zone entered holds.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class MiddorCollider final : public Component {
    PANDAL_TYPE(MiddorCollider)

    std::int32_t sortingOrderNo = 3;

    void OnTriggerEnter(Collider2D& other) override;
};

} // namespace pandal
