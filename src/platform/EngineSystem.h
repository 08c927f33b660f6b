#pragma once
// A part of the engine that joins the loop at fixed points: input before the
// frame, bodies and triggers after each fixed step, layout and drawing after
// the frame's continuations.

namespace pandal {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine& engine) { (void)engine; }
    virtual void AfterFixedStep(Engine& engine) { (void)engine; }
    virtual void Layout(Engine& engine) { (void)engine; }
    virtual void Render(Engine& engine) { (void)engine; }
    // A scene is about to be replaced; drop anything that points into it.
    virtual void SceneUnloading(Engine& engine) { (void)engine; }
};

} // namespace pandal
