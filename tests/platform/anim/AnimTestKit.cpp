/*
 * Sets up a quiet engine with an empty scene for the animation tests, fills it with named sprites
 * and steps it at a fixed frame time.
 */
#include "AnimTestKit.h"

#include <memory>

#include "platform/AssetDatabase.h"
#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(TestDrawable, Component) { type.Field("sprite", &TestDrawable::sprite).Field("color", &TestDrawable::color); }
PANDAL_REGISTER(TestProbe, Component) { type.Operation("Hit", &TestProbe::Hit); }

AnimWorld::AnimWorld()
{
    Log::SetEcho(false);
    Log::Clear();
    scene = &engine.NewEmptyScene();
}

Sprite& AnimWorld::MakeSprite(const std::string& id)
{
    auto sprite = std::make_unique<Sprite>();
    sprite->id = id;
    // The asset database takes over the sprite, so callers keep only a reference.
    return *static_cast<Sprite*>(engine.Assets().Add(std::move(sprite)));
}

void AnimWorld::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        engine.Step(frameSeconds);
}

} // namespace pandal
