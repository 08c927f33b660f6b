/*
 * Keeps the chat log directly in this object's children: the front child is the oldest line and
 * the back the newest. AddTextEntry appends without checking the limit, OnFrame trims the front,
 * and DeleteOldConversation empties the list. Neither removal resets mCounter, so numbering runs
 * on from one conversation to the next.
 */
#include "dialogue/MessageList.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(MessageList, Component)
{
    type.Field("uEntryPrefab", &MessageList::uEntryPrefab)
        .Field("ownEntryPrefab", &MessageList::ownEntryPrefab)
        .Field("mCounter", &MessageList::mCounter).Range(0, 1e6)
        .Operation("DeleteOldConversation", &MessageList::DeleteOldConversation)
        .Operation("PushToBottom", &MessageList::PushToBottom);
}

void MessageList::OnCreate()
{
    mOwnTransform = GetComponent<RectTransform>();
    m_bottomScrollRect = GetComponentInParent<ScrollRect>();
}

void MessageList::OnStart()
{
    for (const auto& child : Owner().Children())
        NameDescendants(*child);
}

// Entries the scene placed in the list are numbered before any added later.
void MessageList::NameDescendants(SceneObject& object)
{
    // An inactive object ends the walk here, so its whole subtree keeps its names and uses up no
    // numbers.
    if (!object.IsActiveSelf())
        return;
    // The count is per RectTransform, parent before child: an entry with one label child takes 0
    // and 1, and the next sibling takes 2.
    if (object.GetComponent<RectTransform>())
        object.name = "Element " + std::to_string(mCounter++);
    for (const auto& child : object.Children())
        NameDescendants(*child);
}

void MessageList::OnFrame()
{
    Scene* scene = GetScene();
    const auto& children = Owner().Children();
    // The loop relies on DestroyNow shrinking this same child list at once. With 53 children the
    // first three go.
    while (scene && children.size() > static_cast<size_t>(mMaxMessages))
        scene->DestroyNow(*children.front());
}

void MessageList::AddTextEntry(std::string text, bool isPlayer)
{
    const Ref<Prefab>& prefab = isPlayer ? uEntryPrefab : ownEntryPrefab;
    if (!prefab) {
        LogFieldFault(isPlayer ? "uEntryPrefab" : "ownEntryPrefab");
        return;
    }
    Scene* scene = GetScene();
    SceneObject* entry = scene ? scene->Instantiate(*prefab, &Owner()) : nullptr;
    if (!entry)
        return;
    if (Text* label = entry->GetComponentInChildren<Text>(true))
        label->SetText(std::move(text));
    else
        LogFieldFault(isPlayer ? "uEntryPrefab" : "ownEntryPrefab", "has no text label");
    entry->name = "Element " + std::to_string(mCounter++);
    PushToBottom();
}

void MessageList::DeleteOldConversation()
{
    Scene* scene = GetScene();
    const auto& children = Owner().Children();
    while (scene && !children.empty())
        scene->DestroyNow(*children.back());
}

void MessageList::PushToBottom()
{
    // Deferred so that entries added during this frame are already in the list when it scrolls;
    // position 0 is the bottom.
    AtEndOfFrame([this] {
        if (ScrollRect* scroll = m_bottomScrollRect.Get()) {
            scroll->SetVerticalNormalizedPosition(0.0f);
            if (RectTransform* rect = scroll->GetComponent<RectTransform>())
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    });
}

} // namespace pandal
