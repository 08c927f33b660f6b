#pragma once
// A part of the engine that joins the loop at fixed points: input before the
// frame, bodies and triggers after each fixed step, layout and drawing after
// the frame's continuations.

#include <memory>
#include <string>

#include "platform/FieldType.h"

namespace pandal {

class Engine;
class SaveRefs;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine& engine) { (void)engine; }
    virtual void AfterFixedStep(Engine& engine) { (void)engine; }
    virtual void Layout(Engine& engine) { (void)engine; }
    virtual void Render(Engine& engine) { (void)engine; }
    // A scene is about to be replaced; drop anything that points into it.
    virtual void SceneUnloading(Engine& engine) { (void)engine; }
    // ---- Saved games: what the system holds between frames (fingers down,
    // overlaps). A name for its part of the save; empty when it holds nothing.
    virtual const char* SaveName() const { return ""; }
    virtual void SaveState(SaveRefs& refs, Json& out) const
    {
        (void)refs;
        (void)out;
    }
    // Anything but an object is refused with the system unchanged: the title
    // calls it so once, on the running game, to have its code ready for Continue.
    virtual bool LoadState(SaveRefs& refs, const Json& in, std::string& why)
    {
        (void)refs;
        (void)in;
        (void)why;
        return true;
    }
};

// The engine's standard systems (input, UI, bodies, audio...) register a
// factory from their own .cpp; every engine makes one of each, lowest order
// first, and calls them in that order.
using EngineSystemFactory = std::unique_ptr<EngineSystem> (*)(Engine& engine);
struct EngineSystemRegistration {
    EngineSystemRegistration(int order, EngineSystemFactory factory);
};

} // namespace pandal

#define PANDAL_ENGINE_SYSTEM_CAT2(a, b) a##b
#define PANDAL_ENGINE_SYSTEM_CAT(a, b) PANDAL_ENGINE_SYSTEM_CAT2(a, b)
// In a .cpp: PANDAL_ENGINE_SYSTEM(UiSystem, 20); the class takes (Engine&).
#define PANDAL_ENGINE_SYSTEM(T, order)                                                             \
    static const ::pandal::EngineSystemRegistration PANDAL_ENGINE_SYSTEM_CAT(engineSystem_, T)(   \
        order, [](::pandal::Engine& e) -> std::unique_ptr<::pandal::EngineSystem> { return std::make_unique<T>(e); })

namespace pandal {

} // namespace pandal
