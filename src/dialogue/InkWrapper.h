#pragma once
// The chat presenter: the task-assignment conversations, the mentor's advice
// and the car breakdown, as a scrolling chat log under the portrait and name
// of the selected volunteer. Its end clears the log and raises nothing.
#include "dialogue/BoundInkPresenter.h"
#include "dialogue/MessageList.h"
#include "platform/ui/Image.h"

namespace pandal {

class InkWrapper final : public BoundInkPresenter {
    PANDAL_TYPE(InkWrapper)

    Ref<MessageList> uOutput;
    Ref<Image> potraiteImage;
    Ref<Text> speakerNameText;
    // Held for the scene; the chat's "AddToScore" only logs (see the binding).
    Ref<FloatVarriable> playerScore;
    // The festival day, for "GetDayCount": Shreya's advice follows the day.
    Ref<FloatVarriable> dayCount;

    InkWrapper() : BoundInkPresenter(Style{true, false, false, true, true}) {}

    static const std::vector<Binding>& BindingList();
    const std::vector<Binding>& Bindings() const override { return BindingList(); }

protected:
    void ChangeSpeaker(const std::string& speakerName, const std::string& content) override;
    void Append(const std::string& text, bool isPlayer) override;
    void HideView() override;

private:
    // Portrait and name of the selected volunteer.
    void ShowSelectedVolunteer(Volunteer* volunteer);
};

} // namespace pandal
