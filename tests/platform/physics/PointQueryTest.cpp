#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {
namespace {

// Jigsaw-like pieces: a box collider and a sorting group on the piece, its
// picture on a child.
class PointQueryTest : public ::testing::Test {
protected:
    SortingGroup* Piece(const char* name, Vec2 at, int order)
    {
        SceneObject& piece = scene.CreateObject(name);
        piece.localPosition = at;
        piece.AddComponent<BoxCollider2D>()->size = {2, 2};
        auto* group = piece.AddComponent<SortingGroup>();
        group->sortingOrder = order;
        scene.CreateObject("Picture", &piece).AddComponent<SpriteRenderer>();
        return group;
    }
    std::string Hits(Vec2 point)
    {
        std::string names;
        for (Collider2D* hit : Physics2D::OverlapPointAll(&engine, point))
            names += (names.empty() ? "" : " ") + hit->Owner().name;
        return names;
    }

    Engine engine;
    Scene& scene = engine.NewEmptyScene();
};

TEST_F(PointQueryTest, TopmostDrawnComesFirst)
{
    SortingGroup* a = Piece("a", {0, 0}, 1);
    SortingGroup* b = Piece("b", {1, 0}, 3);
    Piece("c", {0.5f, 0.5f}, 2);
    SceneObject& plain = scene.CreateObject("plain"); // draws nothing
    plain.AddComponent<CircleCollider2D>()->radius = 5;
    SceneObject& ground = scene.CreateObject("ground");
    ground.AddComponent<BoxCollider2D>()->size = {10, 10};
    SceneObject& marked = scene.CreateObject("marked"); // its own renderer, order 2
    marked.AddComponent<BoxCollider2D>()->size = {10, 10};
    marked.AddComponent<SpriteRenderer>()->sortingOrder = 2;

    EXPECT_EQ(Hits({0.5f, 0}), "b marked c a ground plain");
    EXPECT_EQ(Physics2D::RaycastPoint(&engine, {0.5f, 0})->Owner().name, "b");

    // Picking a piece raises its order above the rest.
    a->SetSortingOrder(4);
    EXPECT_EQ(Hits({0.5f, 0}), "a b marked c ground plain");
    EXPECT_EQ(Hits({-1, -1}), "a marked ground plain") << "edges are inside";
    EXPECT_EQ(Hits({-1.01f, -1}), "marked ground plain");

    // Switched-off colliders are not hit; a hidden picture draws nothing, so its
    // piece falls below everything drawn.
    a->Owner().GetComponent<BoxCollider2D>()->Disable();
    b->Owner().FindChild("Picture")->Hide();
    EXPECT_EQ(Hits({0.5f, 0}), "marked c ground plain b");
    EXPECT_EQ(Hits({20, 20}), "");
    EXPECT_EQ(Physics2D::RaycastPoint(&engine, {20, 20}), nullptr);
    EXPECT_EQ(Physics2D::RaycastPoint(nullptr, {0, 0}), nullptr);
}

} // namespace
} // namespace pandal
