#pragma once
// What every dialogue presenter shares: one ink story shown a line at a time.
// A line "Speaker: words" is split into the speaker and the words; the
// presenter shows them its own way (ChangeSpeaker, Append), offers the story's
// choices on buttons, advances on a tap (or every half second with
// fast-forward on) and ends its own way (HideView) when nothing follows.
//
// Sections: fields; operations; what each presenter supplies; shared steps.
//
// Where the design leaves room, a presenter here is strict:
//   - one click chooses exactly one choice of the set on offer: offering or
//     dropping a set removes every click listener this presenter added;
//   - a jump to a knot drops a choice set on offer and clears waitingOnInput;
//   - a fast-forward continuation only advances the conversation that started
//     it, and only while it shows a line;
//   - a story runtime error is one log line and ends the conversation;
//   - a choice set rests for its first moments (its buttons not usable), so
//     the tap that was meant to continue a line never picks a choice that
//     has just appeared under the finger.
#include <memory>
#include <string>
#include <vector>

#include "core/SelectedObjects.h"
#include "dialogue/TextAsset.h"
#include "ink/Story.h"
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelGroup.h"

namespace pandal {

class InputSystem;
class MessageList;
class Text;

class InkPresenter : public Component {
    PANDAL_TYPE(InkPresenter)

    // ---- Fields
    Ref<TextAsset> inkJSONAsset;
    Ref<PanelGroup> dialogBox;
    std::vector<Ref<Button>> choiceButtons;
    Ref<SelectedObjects> selectedObjects;
    // Optional: the "tap to continue" hint, shown with a line and hidden while choices are on offer.
    Ref<SceneObject> tapHint;
    bool storyRunning = false;
    bool waitingOnInput = false;
    bool fastForward = false;
    bool actionCanceled = false;
    std::unique_ptr<ink::Story> story;

    static constexpr float choiceRestSeconds = 0.35f; // real time, whatever the fast-forward

    // ---- Operations
    // The one step that moves the story forward.
    void RefreshView();
    void SetFastforward(bool value) { fastForward = value; }
    // Whether the dialogue panel's own object is shown.
    bool reading() const;
    std::string ParseContent(const std::string& rawContent);
    static bool TrySplitContentBySearchString(const std::string& rawContent, const std::string& searchString,
                                              std::string& left, std::string& right);
    // Starts a conversation: the story jumps to knot (call stack reset, no
    // arguments) and the knot's first line shows. A start asked for while the
    // story is running a line (from a binding's event) waits for the end of the frame.
    void StartAtKnot(const std::string& knot);
    void OnClickChoiceButton(int choiceIndex);
    // The external functions this presenter binds into its story, in binding order.
    virtual std::vector<std::string> BoundFunctionNames() const { return {}; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnContinuation(const std::string& name, double value) override;
    void SaveExtra(Json& out) const override;
    bool LoadExtra(const Json& in, std::string& why) override;
    // Its story read, and a story's state written and read once (a save's load reads one).
    bool PrepareAhead(Engine& engine) override;

protected:
    // ---- What each presenter supplies
    struct Style {
        bool logsRefresh = true;       // "Refreshing view"
        bool showsPanelObject = true;  // shows the dialogue panel's object with each line
        bool hidesPanelForChoices = false;
        bool fastForwards = true;
        bool createsStoryOnCreate = true;
    };
    explicit InkPresenter(Style style) : style(style) {}
    virtual void ChangeSpeaker(const std::string& speakerName, const std::string& content) = 0;
    virtual void Append(const std::string& text, bool isPlayer) = 0;
    virtual void HideView() = 0;
    virtual void InstallBindings() {}

    // ---- Shared steps
    // A new story from inkJSONAsset, then the bindings; false (logged) when it cannot be made.
    bool CreateStory();
    void HideChoices();
    void waitAndRefreshView();
    // alpha and pointer blocking of the dialogue panel together.
    void SetPanelShown(bool shown);
    // The same for another group, the field named when it is missing.
    void SetGroupShown(const Ref<PanelGroup>& group, const char* field, bool shown);
    // The end-of-conversation tags: each logged; "Success" clears actionCanceled,
    // "Cancel" sets it, "End" shows endCallScreen when one is given.
    void ReadEndTags(SceneObject* endCallScreen);
    // The selection, or null after one log line naming the field.
    SelectedObjects* Selection();
    void ShowObject(Component* component, bool shown);
    // For the presenters that show a chat log in their field uOutput: a line
    // is logged as "chat: " and added; the end hides the panel, clears the log
    // and reads the end tags.
    void AppendToChat(const Ref<MessageList>& uOutput, const std::string& text, bool isPlayer);
    void HideChat(const Ref<MessageList>& uOutput);
    // For the presenters that show one line at a time in their field dialogText.
    void ShowLine(const Ref<Text>& dialogText, const std::string& text);

private:
    void OfferChoices();
    void WakeChoices();
    void DropChoices();
    void Fault(const std::string& what);

    Style style;
    InputSystem* input = nullptr;
    std::vector<std::pair<Ref<Button>, Button::ListenerId>> added;
    unsigned conversation = 0; // grows with each start; continuations carry it
    int insideStory = 0;       // story operations in progress (bindings may raise events)
    bool lastLineBroken = false;
    bool choicesResting = false;
    float choicesShownFor = 0.0f;
};

} // namespace pandal
