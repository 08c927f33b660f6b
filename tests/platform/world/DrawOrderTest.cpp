#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/world/DrawOrder.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {
namespace {

class DrawOrderTest : public ::testing::Test {
protected:
    SpriteRenderer* Sprite(const char* name, int order, SceneObject* parent = nullptr)
    {
        auto* renderer = scene.CreateObject(name, parent).AddComponent<SpriteRenderer>();
        renderer->sortingOrder = order;
        return renderer;
    }
    SortingGroup* Group(const char* name, int order, SceneObject* parent = nullptr)
    {
        auto* group = scene.CreateObject(name, parent).AddComponent<SortingGroup>();
        group->sortingOrder = order;
        return group;
    }
    static std::string Names(const DrawOrder& order)
    {
        std::string names;
        for (const SpriteRenderer* renderer : order.Renderers())
            names += (names.empty() ? "" : " ") + renderer->Owner().name;
        return names;
    }
    // A fresh walk; the order kept from frame to frame must say the same.
    std::string Order()
    {
        DrawOrder order;
        order.Build(scene);
        kept.Keep(scene, engine.SceneSerial());
        EXPECT_EQ(Names(kept), Names(order)) << "the kept order";
        return Names(order);
    }

    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    DrawOrder kept;
};

TEST_F(DrawOrderTest, GroupsSortAsOneUnitAndTiesFollowHierarchy)
{
    Sprite("a", 0);
    SortingGroup* group = Group("g", 1);
    Sprite("g-high", 100, &group->Owner());
    Sprite("g-low", -5, &group->Owner());
    SortingGroup* inner = Group("inner", -10, &group->Owner());
    Sprite("inner-top", 50, &inner->Owner());
    Sprite("b", 1);
    SpriteRenderer* c = Sprite("c", 0);
    Sprite("c-child", 0, &c->Owner());

    // Inside g the inner group sits at -10 however high its members go; g as a
    // whole ties with b at 1 and comes first in the hierarchy.
    EXPECT_EQ(Order(), "a c c-child inner-top g-low g-high b");

    group->Disable();
    EXPECT_EQ(Order(), "inner-top g-low a c c-child b g-high");

    group->Enable();
    group->SetSortingOrder(-1);
    c->Owner().Hide();
    EXPECT_EQ(Order(), "inner-top g-low g-high a b");

    // Only an order moves (a depth zone sets the avatar's): nothing else changes.
    inner->SetSortingOrder(200);
    EXPECT_EQ(Order(), "g-low g-high inner-top a b");
}

} // namespace
} // namespace pandal
