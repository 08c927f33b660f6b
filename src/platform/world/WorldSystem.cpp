/*
 * Keeps the registered cameras and answers from them which one is main and in what order they
 * draw. The list holds handles, not plain pointers, so both queries skip a handle that no longer
 * resolves. The screen size comes from the UI system, with a default when there is none or its
 * size is below one pixel.
 */
#include "platform/world/WorldSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/Camera.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(WorldSystem, 80);

WorldSystem::WorldSystem(Engine& owner) : engine(owner), textures(owner) {}

Vec2 WorldSystem::ScreenSize() const
{
    const UiSystem* ui = engine.GetSystem<UiSystem>();
    Vec2 size = ui ? ui->ScreenSize() : defaultScreenSize;
    // A minimised window may report 0x0; the cameras then keep a usable aspect.
    return size.x >= 1.0f && size.y >= 1.0f ? size : defaultScreenSize;
}

Camera* WorldSystem::MainCamera() const
{
    // With several main cameras the one registered first wins; the result is null when none is
    // main.
    for (const Ref<Camera>& ref : cameras)
        if (Camera* camera = ref.Get(); camera && camera->IsMain())
            return camera;
    return nullptr;
}

void WorldSystem::CamerasInDrawOrder(std::vector<Camera*>& out) const
{
    out.clear();
    for (const Ref<Camera>& ref : cameras)
        if (Camera* camera = ref.Get())
            out.push_back(camera);
    // Insertion keeps equal depths in registration order and, unlike a stable sort, asks for no buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k)
            std::swap(out[k], out[k - 1]);
}

void WorldSystem::Register(Camera& camera)
{
    Ref<Camera> ref(&camera);
    // Registering a camera twice keeps one entry, so it is not drawn twice.
    if (std::find(cameras.begin(), cameras.end(), ref) == cameras.end())
        cameras.push_back(ref);
}

void WorldSystem::Unregister(Camera& camera)
{
    Ref<Camera> ref(&camera);
    // The same pass drops handles whose camera is gone.
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [&](const Ref<Camera>& c) { return c == ref || !c; }),
                  cameras.end());
}

void WorldSystem::SceneUnloading(Engine&) { cameras.clear(); }

} // namespace pandal
