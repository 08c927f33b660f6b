/*
 * Acts on a panel's references and turns a missing one into a log line or a false result. The
 * helpers that take an owner and a field name log through that owner. Switch and the two-argument
 * Write only report false, which lets a per-frame caller pass the fault to LogOnce with a flag the
 * caller keeps.
 */
#include "panels/PanelKit.h"

#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"

namespace pandal::panelkit {

namespace {
void SetPanel(const Component& panel, bool shown)
{
    PanelGroup* group = panel.GetComponent<PanelGroup>();
    if (!group) {
        panel.LogFieldFault("PanelGroup", "is not on its object");
        return;
    }
    // Alpha alone would leave an invisible panel still catching the pointer, so both are set
    // together.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
}
} // namespace

void ShowPanel(const Component& panel) { SetPanel(panel, true); }
void HidePanel(const Component& panel) { SetPanel(panel, false); }

bool Write(const Ref<Text>& label, std::string_view text)
{
    Text* target = label.Get();
    if (!target)
        return false;
    if (target->text != text)
        target->text.assign(text);
    return true;
}

void Write(const Component& owner, const Ref<Text>& label, const char* field, std::string_view text)
{
    if (!Write(label, text))
        owner.LogFieldFault(field);
}

void Picture(const Component& owner, const Ref<Image>& image, const char* field, const Ref<Sprite>& sprite)
{
    if (Image* target = image.Get())
        target->sprite = sprite;
    else
        owner.LogFieldFault(field);
}

bool Switch(const Ref<SceneObject>& object, bool shown)
{
    SceneObject* target = object.Get();
    if (!target)
        return false;
    if (target->IsActiveSelf() != shown)
        target->SetActive(shown);
    return true;
}

void RemoveChildrenNow(SceneObject& parent)
{
    Scene* scene = parent.GetScene();
    if (!scene)
        return;
    // The child list is read again on each turn, so the loop relies on DestroyNow taking the child
    // out at once; a deferred removal would never let it end.
    while (!parent.Children().empty())
        scene->DestroyNow(*parent.Children().back());
}

void LogOnce(const Component& owner, bool& logged, const char* field)
{
    if (!logged)
        owner.LogFieldFault(field);
    logged = true;
}

SceneObject* Instantiate(const Component& owner, const Ref<Prefab>& prefab, const char* field, SceneObject& parent)
{
    Scene* scene = parent.GetScene();
    // A parent outside a scene is logged under the same field name as an unset template.
    if (!prefab || !scene) {
        owner.LogFieldFault(field);
        return nullptr;
    }
    return scene->Instantiate(*prefab, &parent);
}

void ShowChallengeIcons(const Component& owner, const ChallengeIcons& icons, const std::vector<CHALLANGES>& shown)
{
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (!Switch(*icons[i], false))
            owner.LogFieldFault(EnumName(static_cast<CHALLANGES>(i)).data());
    // Switch's result is ignored here because a missing icon was already logged in the first pass;
    // a value beyond the last slot is skipped.
    for (CHALLANGES challenge : shown) {
        const auto i = static_cast<std::size_t>(challenge);
        if (i < icons.size())
            Switch(*icons[i], true);
    }
}

} // namespace pandal::panelkit
