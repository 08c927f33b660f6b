#pragma once
// A small engine for animation tests: an empty scene stepped at a fixed frame
// time, and a stand-in drawing component with the `sprite` and `color` fields
// that sprite renderers and images have.
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/world/Sprite.h"

namespace pandal {

class TestDrawable : public Component {
    PANDAL_TYPE(TestDrawable)
    Ref<Sprite> sprite;
    Color color;
};

// Counts how often a response list called it.
class TestProbe : public Component {
    PANDAL_TYPE(TestProbe)
    int calls = 0;
    void Hit() { ++calls; }
};

struct AnimWorld {
    AnimWorld();
    Sprite& MakeSprite(const std::string& id);
    void Frames(int count);

    Engine engine;
    Scene* scene = nullptr;
    float frameSeconds = 1.0f / 60.0f;
};

} // namespace pandal
