/*
 * Checks that Ref handles read as empty once their object is destroyed or its scene replaced, and
 * that seeded random integers repeat and stay in range.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace pandal::test {
namespace {

TEST(HandleTest, ReadsEmptyOnceItsTargetIsGone)
{
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    Ref<SceneObject> toParent(&parent), toChild(&child), copy = toChild;
    EXPECT_EQ(copy.Get(), &child);
    // Only the parent is destroyed, yet the child's handle and its copy must empty too, because
    // the child goes with its parent.
    scene.Destroy(parent);
    EXPECT_TRUE(toChild) << "still there until the end of the frame";
    engine.Step(0.02f);
    EXPECT_FALSE(toParent);
    EXPECT_FALSE(toChild);
    EXPECT_FALSE(copy);
}

TEST(HandleTest, SceneChangeEmptiesHandlesIntoTheOldScene)
{
    Engine engine;
    Scene& first = engine.NewEmptyScene("first");
    Ref<SceneObject> old(&first.CreateObject("A"));
    engine.NewEmptyScene("second");
    EXPECT_FALSE(old);
}

TEST(RandomTest, SameSeedSameNumbersAndAlwaysInRange)
{
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(Random::Range(-3, 4));
    // Seeding again with the same number restarts the sequence, so the next 200 draws must match
    // the stored ones. The upper bound is exclusive: -3 to 4 yields -3 up to 3.
    Random::Seed(42);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Random::Range(-3, 4), first[i]);
    for (int v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

} // namespace
} // namespace pandal::test
