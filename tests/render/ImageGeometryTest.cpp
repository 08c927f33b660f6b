#include <gtest/gtest.h>

#include <cmath>

#include "render/ImageGeometry.h"

namespace pandal::render {
namespace {

TextureSource texture;
const Rect kScreen{100, 50, 200, 100};
const Rect kUv{0, 0, 1, 1};

// Area covered by the list's triangles (screen and uv), each triangle counted once.
void Areas(const DrawList& list, double& screen, double& uv)
{
    screen = uv = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
        screen += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        uv += std::fabs((q.u - p.u) * (r.v - p.v) - (r.u - p.u) * (q.v - p.v)) / 2;
    }
}

// A radial fill sweeps by angle, so its area matches the amount at each eighth
// of a turn (where the sweep meets a corner or an edge's middle); those are the cases.
TEST(ImageGeometry, FillsCoverTheirShareOfTheRectangleAndTheTexture)
{
    struct Case {
        ImageFill fill;
        float amount;
        int start;
        bool clockwise;
    };
    const Case cases[] = {
        {ImageFill::Horizontal, 0.3f, 0, true},   {ImageFill::Vertical, 0.7f, 0, true},
        {ImageFill::Radial360, 0.125f, 0, true},  {ImageFill::Radial360, 0.25f, 1, true},
        {ImageFill::Radial360, 0.625f, 2, false}, {ImageFill::Radial360, 0.875f, 3, true},
        {ImageFill::Radial360, 0.375f, 1, false}, {ImageFill::None, 0.2f, 0, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        ImageShape shape;
        shape.fill = c.fill;
        shape.fillAmount = c.amount;
        shape.radialStart = c.start;
        shape.clockwise = c.clockwise;
        AddImage(list, &texture, kScreen, kUv, shape, ~0u);
        double screen = 0, uv = 0;
        Areas(list, screen, uv);
        const double share = c.fill == ImageFill::None ? 1.0 : c.amount;
        EXPECT_NEAR(screen, share * kScreen.width * kScreen.height, 0.5) << int(c.fill) << " " << c.amount;
        EXPECT_NEAR(uv, share, 1e-4) << int(c.fill) << " " << c.amount;
    }
}

TEST(ImageGeometry, FillsStartFromTheirOrigin)
{
    DrawList list;
    ImageShape shape;
    shape.fill = ImageFill::Horizontal;
    shape.fillAmount = 0.25f;
    shape.fillReversed = true;
    AddImage(list, &texture, kScreen, kUv, shape, ~0u);
    ASSERT_EQ(list.Vertices().size(), 4u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].x, 250); // the right quarter
    EXPECT_FLOAT_EQ(list.Vertices()[0].u, 0.75f);
    EXPECT_FLOAT_EQ(list.Vertices()[1].x, 300);

    // A quarter of a radial fill from the top, clockwise, is the top-right quadrant.
    list.Clear();
    shape = {};
    shape.fill = ImageFill::Radial360;
    shape.fillAmount = 0.25f;
    AddImage(list, &texture, kScreen, kUv, shape, ~0u);
    for (const Vertex& v : list.Vertices()) {
        EXPECT_GE(v.x, 200 - 1e-3);
        EXPECT_GE(v.y, 100 - 1e-3);
    }
}

TEST(ImageGeometry, EmptyAndOverfullFills)
{
    DrawList list;
    ImageShape shape;
    shape.fill = ImageFill::Radial360;
    shape.fillAmount = 0.0f;
    AddImage(list, &texture, kScreen, kUv, shape, ~0u);
    EXPECT_TRUE(list.Vertices().empty());
    shape.fillAmount = 3.0f; // a whole image, drawn as one quad
    AddImage(list, &texture, kScreen, kUv, shape, ~0u);
    EXPECT_EQ(list.Vertices().size(), 4u);
}

TEST(ImageGeometry, NineSliceKeepsCornersAndShrinksBordersThatDoNotFit)
{
    ImageShape shape;
    shape.sliced = true;
    shape.border[0] = shape.border[1] = shape.border[2] = shape.border[3] = 20;
    shape.uvBorder[0] = shape.uvBorder[1] = shape.uvBorder[2] = shape.uvBorder[3] = 0.25f;
    DrawList list;
    AddImage(list, &texture, kScreen, kUv, shape, ~0u);
    ASSERT_EQ(list.Vertices().size(), 9u * 4u);
    // The bottom-left corner piece: 20x20 pixels showing the texture's bottom-left quarter border.
    const Vertex& corner = list.Vertices()[2];
    EXPECT_FLOAT_EQ(corner.x, 120);
    EXPECT_FLOAT_EQ(corner.y, 70);
    EXPECT_FLOAT_EQ(corner.u, 0.25f);
    EXPECT_FLOAT_EQ(corner.v, 0.25f);
    // The middle piece stretches between the borders.
    const Vertex& middleTopRight = list.Vertices()[4 * 4 + 2];
    EXPECT_FLOAT_EQ(middleTopRight.x, 280);
    EXPECT_FLOAT_EQ(middleTopRight.u, 0.75f);

    // 30 pixels high with 20-pixel borders: each border becomes 15, no middle row.
    list.Clear();
    AddImage(list, &texture, {0, 0, 200, 30}, kUv, shape, ~0u);
    ASSERT_EQ(list.Vertices().size(), 6u * 4u);
    EXPECT_FLOAT_EQ(list.Vertices()[2].y, 15);
    double screen = 0, uv = 0;
    Areas(list, screen, uv);
    EXPECT_NEAR(screen, 200.0 * 30.0, 0.5);
}

} // namespace
} // namespace pandal::render
