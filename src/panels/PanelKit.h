#pragma once
// What the management panels share: showing and hiding a panel through its
// panel group, writing labels, switching objects, and rebuilding a list of
// template instances under a parent. Each helper that meets a missing
// reference writes the one field-fault line for the component that asked.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enumerations.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace pandal {

class Image;
class Prefab;
class Sprite;
class Text;

namespace panelkit {

// Alpha 1 with pointer blocking on, or alpha 0 with it off, on the panel
// group of the component's own object. The objects stay active either way.
void ShowPanel(const Component& panel);
void HidePanel(const Component& panel);

// Writes the label when it is set; a label already reading the text is left
// alone so that per-frame refreshes cost no layout. False when it is missing.
bool Write(const Ref<Text>& label, std::string_view text);
// The same, with the field fault logged for a missing label.
void Write(const Component& owner, const Ref<Text>& label, const char* field, std::string_view text);

// Puts the sprite on the picture, with the field fault logged for a missing picture.
void Picture(const Component& owner, const Ref<Image>& image, const char* field, const Ref<Sprite>& sprite);

// Shows or hides the object when it is set; false when it is missing.
bool Switch(const Ref<SceneObject>& object, bool shown);

// Removes every child from the last to the first, each at once, so a list
// rebuilt in the same call never meets its old entries.
void RemoveChildrenNow(SceneObject& parent);

// A fault met by a refresh that runs every frame: logged the first time only,
// until the owner clears logged.
void LogOnce(const Component& owner, bool& logged, const char* field);

// A new instance of the template under parent, or null with the fault logged.
SceneObject* Instantiate(const Component& owner, const Ref<Prefab>& prefab, const char* field, SceneObject& parent);

// The six challenge icons in the order of CHALLANGES: all hidden first (a
// missing one logged under its challenge's name), then the listed ones shown.
using ChallengeIcons = std::array<const Ref<SceneObject>*, 6>;
void ShowChallengeIcons(const Component& owner, const ChallengeIcons& icons, const std::vector<CHALLANGES>& shown);

} // namespace panelkit
} // namespace pandal
