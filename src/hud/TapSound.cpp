#include "hud/TapSound.h"

#include "platform/Engine.h"

namespace pandal {

PANDAL_REGISTER(TapSound, Component) { type.Field("tapSource", &TapSound::tapSource); }

namespace {
UiSystem* UiOf(const Component& c)
{
    Engine* engine = c.GetEngine();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}
} // namespace

// A scene being loaded has no engine yet: the start listens instead.
void TapSound::OnEnable() { Listen(); }
void TapSound::OnStart() { Listen(); }

void TapSound::Listen()
{
    UiSystem* ui = UiOf(*this);
    if (!ui || listener != 0)
        return;
    // The listener outlives no one: OnDisable (also on destruction) takes it away.
    listener = ui->AddClickListener([this](Selectable&) { Tap(); });
}

void TapSound::OnDisable()
{
    if (UiSystem* ui = UiOf(*this); ui && listener != 0)
        ui->RemoveClickListener(listener);
    listener = 0;
}

void TapSound::Tap()
{
    if (AudioSource* source = tapSource.Get())
        return source->Play();
    if (!faultLogged)
        LogFieldFault("tapSource");
    faultLogged = true;
}

} // namespace pandal
