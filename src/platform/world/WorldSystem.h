#pragma once
// The 2D world's part of the engine: the enabled cameras, the main camera,
// the screen size the cameras map to (set by the front end; 1920x1080 until
// then) and the decoded pictures of content/art/.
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

    Vec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(Vec2 size);

    Camera* MainCamera() const;
    // Enabled cameras, lowest depth first; equal depths in the order they were enabled.
    void CamerasInDrawOrder(std::vector<Camera*>& out) const;

    TextureCache& Textures() { return textures; }

    // ---- Called by Camera.
    void Register(Camera& camera);
    void Unregister(Camera& camera);

    void SceneUnloading(Engine& engine) override;

private:
    Vec2 screenSize = defaultScreenSize;
    std::vector<Ref<Camera>> cameras;
    TextureCache textures;
};

} // namespace pandal
