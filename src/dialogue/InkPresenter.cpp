/*
 * Moves an ink story forward one step per RefreshView call, which shows a line, puts the choices
 * on buttons or ends the conversation. Taps, button clicks, knot starts and delayed fast-forward
 * steps all lead there. storyRunning, waitingOnInput and the conversation count decide which may
 * act: choices on offer hold back taps and fast-forward, and a new start makes older fast-forward
 * steps stale. CreateStory has to succeed first, and a story error at any step goes to Fault,
 * which resets the story and hides the view.
 */
#include "dialogue/InkPresenter.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "dialogue/MessageList.h"
#include "platform/Engine.h"
#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(InkPresenter, Component)
{
    type.Field("inkJSONAsset", &InkPresenter::inkJSONAsset)
        .Field("dialogBox", &InkPresenter::dialogBox)
        .Field("choiceButtons", &InkPresenter::choiceButtons)
        .Field("selectedObjects", &InkPresenter::selectedObjects)
        .Field("tapHint", &InkPresenter::tapHint)
        .Field("storyRunning", &InkPresenter::storyRunning)
        .Field("waitingOnInput", &InkPresenter::waitingOnInput)
        .Field("actionCanceled", &InkPresenter::actionCanceled)
        .State("fastForward", &InkPresenter::fastForward)
        .State("choicesResting", &InkPresenter::choicesResting)
        .State("choicesShownFor", &InkPresenter::choicesShownFor)
        .Operation("RefreshView", &InkPresenter::RefreshView)
        .Operation("StartAtKnot", &InkPresenter::StartAtKnot);
}

namespace {

// Strips white space at both ends; text made of nothing else gives an empty string.
std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Counts story operations in progress, so that a start asked for from inside
// one (a binding's event) can wait.
struct InsideStory {
    // Refers to the presenter's own counter. The destructor lowers it even when a story call
    // throws; a count left above zero would make StartAtKnot put off every start.
    int& depth;
    explicit InsideStory(int& depth) : depth(depth) { ++depth; }
    ~InsideStory() { --depth; }
};

} // namespace

// ---- Creation and the frame --------------------------------------------------------

void InkPresenter::OnCreate()
{
    // Without an engine or input system this stays null, and OnFrame then ignores taps.
    if (Engine* engine = GetEngine())
        input = engine->GetSystem<InputSystem>();
    if (style.createsStoryOnCreate)
        CreateStory();
}

// The click listeners capture this presenter, so they must be gone from the buttons before it is.
void InkPresenter::OnDestroy() { DropChoices(); }

// On every failure story stays null, which the other methods test before using it.
bool InkPresenter::CreateStory()
{
    // Whatever the old story had on offer or pending belongs to it.
    ++conversation;
    DropChoices();
    waitingOnInput = false;
    story.reset();
    if (!inkJSONAsset) {
        LogFieldFault("inkJSONAsset");
        return false;
    }
    std::string error;
    ink::SharedContent content = GetEngine() ? inkJSONAsset->LoadedStory(*GetEngine(), error) : nullptr;
    if (!content) {
        LogFieldFault("inkJSONAsset", error.empty() ? "cannot be read" : error.c_str());
        return false;
    }
    try {
        story = std::make_unique<ink::Story>(std::move(content));
    } catch (const ink::StoryError& e) {
        LogFieldFault("inkJSONAsset", e.what());
        return false;
    }
    // Must follow the creation, since bindings are attached to the story object itself.
    InstallBindings();
    return true;
}

void InkPresenter::OnFrame()
{
    if (choicesResting) {
        // Unscaled time keeps the rest equally long when the game's time scale changes.
        choicesShownFor += Time::UnscaledDeltaTime();
        if (choicesShownFor >= choiceRestSeconds)
            WakeChoices();
    }
    // While choices wait, a tap is left to the buttons; otherwise the same press could also
    // advance the story.
    if (waitingOnInput || !storyRunning || !input || !input->PointerPressed() || !story)
        return;
    // Pending choices count as a next step too: the tap after the last line before them brings
    // them up.
    if (story->CanContinue() || !story->CurrentChoices().empty()) {
        RefreshView();
        return;
    }
    Log::Write("Reached end of story.");
    HideView();
}

// ---- RefreshView ------------------------------------------------------------------

void InkPresenter::RefreshView()
{
    if (style.logsRefresh)
        Log::Write("Refreshing view");
    if (!story) {
        LogFieldFault("story", "was not made (see inkJSONAsset)");
        return;
    }
    if (story->CanContinue()) {
        storyRunning = true;
        SetPanelShown(true);
        if (style.showsPanelObject && dialogBox)
            dialogBox->Owner().Show();
        std::string raw;
        try {
            // Continue may call bound functions whose events ask for another knot. The raised
            // count makes StartAtKnot defer that jump until the line is done.
            InsideStory guard(insideStory);
            raw = Trimmed(story->Continue());
        } catch (const ink::StoryError& e) {
            Fault(e.what());
            return;
        }
        // Cleared only after a line has run without error, which lets ReadEndTags trust the
        // current tags again.
        lastLineBroken = false;
        HideChoices();
        if (SceneObject* hint = tapHint.Get())
            hint->Show();
        ParseContent(raw);
        for (const std::string& tag : story->CurrentTags())
            Log::Write(tag);
        // Queues the next step instead of calling RefreshView here, so each line stays up for a
        // moment.
        if (fastForward && style.fastForwards)
            waitAndRefreshView();
        return;
    }
    if (story->CurrentChoices().empty()) {
        HideView();
        return;
    }
    OfferChoices();
}

void InkPresenter::OfferChoices()
{
    // Removes the listeners of an earlier set first; a button left with two would choose twice on
    // one click.
    DropChoices();
    const std::vector<ink::Choice>& choices = story->CurrentChoices();
    // The shorter list sets the limit: five choices on three buttons offer the first three.
    const size_t n = std::min(choices.size(), choiceButtons.size());
    if (choiceButtons.empty())
        LogFieldFault("choiceButtons", "is empty");
    for (size_t i = 0; i < n; ++i) {
        Button* button = choiceButtons[i].Get();
        if (!button) {
            LogFieldFault("choiceButtons", "has an entry that is not set");
            continue;
        }
        button->Owner().Show();
        if (Text* label = button->GetComponentInChildren<Text>(true))
            label->SetText(choices[i].text);
        // The story's own index is captured by value, since the click comes long after this loop
        // and the choices reference are gone.
        const int index = choices[i].index;
        // The listener id is kept with the button, so DropChoices removes just this listener and
        // leaves others on the button alone.
        added.emplace_back(button, button->AddListener([this, index] { OnClickChoiceButton(index); }));
        button->SetInteractable(false);
    }
    choicesResting = true;
    choicesShownFor = 0.0f;
    // From here OnFrame and OnContinuation hold still until a click, a new start or a new story
    // clears the flag.
    waitingOnInput = true;
    if (SceneObject* hint = tapHint.Get())
        hint->Hide();
    if (style.hidesPanelForChoices && dialogBox)
        dialogBox->Owner().Hide();
}

void InkPresenter::OnClickChoiceButton(int choiceIndex)
{
    // The listener that runs this is removed with the rest; the button finishes its click safely.
    DropChoices();
    waitingOnInput = false;
    if (!story)
        return;
    try {
        // The guard ends with the try block, before RefreshView, which sets its own for the next
        // line.
        InsideStory guard(insideStory);
        story->ChooseChoiceIndex(choiceIndex);
    } catch (const ink::StoryError& e) {
        Fault(e.what());
        return;
    }
    RefreshView();
}

void InkPresenter::WakeChoices()
{
    choicesResting = false;
    for (auto& [button, id] : added)
        if (Button* b = button.Get())
            b->SetInteractable(true);
}

void InkPresenter::DropChoices()
{
    // The buttons are reused by later sets, so they are made usable again before the list that
    // names them is cleared; they would otherwise stay disabled.
    if (choicesResting)
        WakeChoices();
    for (auto& [button, id] : added)
        if (Button* b = button.Get())
            b->RemoveListener(id);
    added.clear();
}

void InkPresenter::HideChoices()
{
    for (const Ref<Button>& button : choiceButtons)
        if (Button* b = button.Get())
            b->Owner().Hide();
}

// ---- Starting and fast-forward -------------------------------------------------------

void InkPresenter::StartAtKnot(const std::string& knot)
{
    // Jumping while the story is in the middle of a line would change its state under the running
    // call. The knot name is copied into the deferred call, which checks the count again when it
    // runs.
    if (insideStory > 0) {
        Log::Write(GetType().Name() + " on " + Owner().Path() + ": the story is running a line; " + QuoteText(knot) +
                   " starts at the end of the frame");
        AtEndOfFrame([this, knot] { StartAtKnot(knot); });
        return;
    }
    if (!story) {
        LogFieldFault("story", "was not made (see inkJSONAsset)");
        return;
    }
    // Makes any fast-forward step still pending from the previous conversation stale.
    ++conversation;
    DropChoices();
    waitingOnInput = false;
    try {
        InsideStory guard(insideStory);
        story->ChoosePath(knot);
    } catch (const ink::StoryError& e) {
        Fault(e.what());
        return;
    }
    RefreshView();
}

void InkPresenter::waitAndRefreshView()
{
    // The conversation count travels as the continuation's value, to be compared when the half
    // second is over.
    After(0.5f, "fastForward", conversation);
}

void InkPresenter::OnContinuation(const std::string& name, double value)
{
    // A step queued in conversation 3 is dropped if a jump has since made the count 4. It is also
    // dropped when choices are on offer or the conversation has ended.
    if (name == "fastForward" && value == conversation && storyRunning && !waitingOnInput)
        RefreshView();
}

// ---- Saved games ----------------------------------------------------------------------

void InkPresenter::SaveExtra(Json& out) const
{
    out = {{"conversation", conversation}, {"lastLineBroken", lastLineBroken}};
    if (story)
        out["story"] = story->SaveStateJson();
}

bool InkPresenter::LoadExtra(const Json& in, std::string& why)
{
    // Both values are checked before anything is changed, so a refusal here leaves the presenter
    // as it was. A negative count is refused as not unsigned.
    if (!in.is_object() || !in.value("conversation", Json()).is_number_unsigned() ||
        !in.value("lastLineBroken", Json()).is_boolean())
        return why = "the conversation's count and line are missing", false;
    auto saved = in.find("story");
    // A presenter that makes its story when it is first needed makes it now, before the
    // saved count and line are put back (making a story starts a new conversation).
    if (saved != in.end() && !story) {
        // CreateStory clears waitingOnInput, which is still needed below to decide whether choices
        // are offered again, so it is kept across the call.
        const bool waiting = waitingOnInput;
        if (!CreateStory())
            return why = "a story is saved, but this presenter cannot make its own", false;
        waitingOnInput = waiting;
    }
    conversation = in["conversation"].get<unsigned>();
    lastLineBroken = in["lastLineBroken"].get<bool>();
    if (saved == in.end())
        return true;
    if (!saved->is_string())
        return why = "the story's state is not a text", false;
    try {
        // Needs the story to exist, which the block above ensures whenever a state was saved.
        story->LoadStateJson(saved->get_ref<const std::string&>());
    } catch (const ink::StoryError& e) {
        return why = std::string("the story's state is refused: ") + e.what(), false;
    }
    // The choice buttons hear their clicks again.
    DropChoices();
    // Listeners are not part of the saved data, so the set is rebuilt from the restored story, and
    // its rest period starts over.
    if (waitingOnInput && storyRunning)
        OfferChoices();
    return true;
}

// Splits the work over calls: false means more is left, true means finished. The call that first
// loads the story returns false, and a later one does the state round trip.
bool InkPresenter::PrepareAhead(Engine& engine)
{
    std::string error;
    // Reading the story is a part of its own.
    const bool read = inkJSONAsset && inkJSONAsset->StoryLoaded();
    ink::SharedContent content = inkJSONAsset ? inkJSONAsset->LoadedStory(engine, error) : nullptr;
    if (!content)
        return true; // said when the presenter makes its story
    if (!read)
        return false;
    try {
        // A throwaway story takes the round trip, so the presenter's own story and conversation
        // are untouched.
        ink::Story spare(std::move(content));
        spare.LoadStateJson(spare.SaveStateJson());
    } catch (const ink::StoryError&) {
    }
    // Refused at its first check (not a saved presenter): compiled, not run.
    std::string why;
    // A null Json is not an object, so LoadExtra returns before changing any field.
    LoadExtra(Json(), why);
    return true;
}

// ---- Parsing ------------------------------------------------------------------------

std::string InkPresenter::ParseContent(const std::string& rawContent)
{
    Log::Write(rawContent);
    std::string left, right;
    // Without the separator the text comes back whole and ChangeSpeaker is not called.
    if (!TrySplitContentBySearchString(rawContent, ": ", left, right))
        return rawContent;
    ChangeSpeaker(left, right);
    return right;
}

bool InkPresenter::TrySplitContentBySearchString(const std::string& rawContent, const std::string& searchString,
                                                 std::string& left, std::string& right)
{
    const size_t at = rawContent.find(searchString);
    if (at == std::string::npos)
        return false;
    // Splits at the first separator only: "Ana: Note: wait" gives "Ana" and "Note: wait".
    left = Trimmed(rawContent.substr(0, at));
    right = Trimmed(rawContent.substr(at + searchString.size()));
    return true;
}

// ---- Shared steps ---------------------------------------------------------------------

bool InkPresenter::reading() const { return dialogBox && dialogBox->Owner().IsActiveSelf(); }

void InkPresenter::SetPanelShown(bool shown) { SetGroupShown(dialogBox, "dialogBox", shown); }

void InkPresenter::SetGroupShown(const Ref<PanelGroup>& group, const char* field, bool shown)
{
    if (!group) {
        LogFieldFault(field);
        return;
    }
    // Both change together, so a panel made invisible also stops catching the pointer.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
}

void InkPresenter::ReadEndTags(SceneObject* endCallScreen)
{
    // After a broken line no tags are read, so actionCanceled keeps its earlier value.
    if (!story || lastLineBroken)
        return;
    for (const std::string& tag : story->CurrentTags()) {
        Log::Write(tag);
        if (tag == "Success")
            actionCanceled = false;
        else if (tag == "Cancel")
            actionCanceled = true;
        else if (tag == "End" && endCallScreen)
            endCallScreen->Show();
    }
}

SelectedObjects* InkPresenter::Selection()
{
    if (!selectedObjects)
        LogFieldFault("selectedObjects");
    return selectedObjects.Get();
}

void InkPresenter::ShowObject(Component* component, bool shown)
{
    if (component)
        component->Owner().SetActive(shown);
}

// A broken line ends the conversation as the end of the story does; the story
// starts afresh so that the next jump finds it usable.
void InkPresenter::Fault(const std::string& what)
{
    Log::Write(GetType().Name() + " on " + Owner().Path() + ": story error: " + what);
    // Set before HideView, because ending the view may read the end tags, as HideChat does, and
    // this flag makes that step do nothing.
    lastLineBroken = true;
    story->ResetState();
    HideView();
}

void InkPresenter::AppendToChat(const Ref<MessageList>& uOutput, const std::string& text, bool isPlayer)
{
    Log::Write("chat: " + text);
    if (uOutput)
        uOutput->AddTextEntry(text, isPlayer);
    else
        LogFieldFault("uOutput");
}

void InkPresenter::HideChat(const Ref<MessageList>& uOutput)
{
    Log::Write("Hide view called ");
    SetPanelShown(false);
    if (uOutput)
        uOutput->DeleteOldConversation();
    else
        LogFieldFault("uOutput");
    // Passes no end screen, so an "End" tag is only logged here.
    ReadEndTags(nullptr);
    // With this cleared, taps and pending fast-forward steps do nothing until RefreshView shows a
    // line again.
    storyRunning = false;
}

void InkPresenter::ShowLine(const Ref<Text>& dialogText, const std::string& text)
{
    Log::Write("chat: " + text);
    if (dialogText)
        dialogText->SetText(text);
    else
        LogFieldFault("dialogText");
}

} // namespace pandal
