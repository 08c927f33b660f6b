#pragma once
// The 2D world's part of the engine: the enabled cameras, the main camera,
// the screen size the cameras map to and the decoded pictures of content/art/.
// The screen size is the UI system's, the one place front ends set it.
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/world/TextureCache.h"

namespace pandal {

class Camera;
class Engine;

class WorldSystem : public EngineSystem {
public:
    static constexpr Vec2 defaultScreenSize{1920.0f, 1080.0f};

    explicit WorldSystem(Engine& engine);

    Vec2 ScreenSize() const;

    Camera* MainCamera() const;
    // Enabled cameras, lowest depth first; equal depths in the order they were enabled.
    void CamerasInDrawOrder(std::vector<Camera*>& out) const;

    TextureCache& Textures() { return textures; }

    // ---- Called by Camera.
    void Register(Camera& camera);
    void Unregister(Camera& camera);

    void SceneUnloading(Engine& engine) override;

private:
    Engine& engine;
    std::vector<Ref<Camera>> cameras;
    TextureCache textures;
};

} // namespace pandal
