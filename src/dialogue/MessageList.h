#pragma once
// The chat log: one entry per shown line, the player's from one template and
// everyone else's from another. The view follows the newest entry; beyond 50
// entries the oldest drop out at the next frame; a finished conversation
// empties the list. Entries are named "Element N" in the order they came.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Reflect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace pandal {

class MessageList final : public Component {
    PANDAL_TYPE(MessageList)

    Ref<Prefab> uEntryPrefab;   // the player's lines
    Ref<Prefab> ownEntryPrefab; // every other speaker's lines
    Ref<ScrollRect> m_bottomScrollRect;
    Ref<RectTransform> mOwnTransform;
    std::int32_t mCounter = 0;

    void AddTextEntry(std::string text, bool isPlayer);
    void DeleteOldConversation();
    void PushToBottom();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void NameDescendants(SceneObject& object);

    static constexpr std::int32_t mMaxMessages = 50;
};

} // namespace pandal
