/*
 * Turns one UI image into rectangles or a triangle fan on a DrawList. AddImage clamps the fill
 * amount and picks the path: a full image goes out whole or as nine slices, a straight fill as one
 * cropped rectangle, a radial fill as a fan. A partly filled image is drawn unsliced even when its
 * shape asks for slices.
 */
#include "render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace pandal::render {
namespace {

void AddSliced(DrawList& list, const TextureSource* texture, const Rect& s, const Rect& t, const ImageShape& shape,
               std::uint32_t rgba)
{
    float l = shape.border[0], b = shape.border[1], r = shape.border[2], tp = shape.border[3];
    // A rectangle smaller than its borders shrinks the borders in proportion, as panels do.
    if (l + r > s.width && l + r > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet
        // without overlapping. The texture borders are not scaled, so the whole corner art is
        // squeezed in.
        float k = s.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + tp > s.height && b + tp > 0) {
        float k = s.height / (b + tp);
        b *= k;
        tp *= k;
    }
    const float xs[4] = {s.x, s.x + l, s.x + s.width - r, s.x + s.width};
    const float ys[4] = {s.y, s.y + b, s.y + s.height - tp, s.y + s.height};
    const float us[4] = {t.x, t.x + shape.uvBorder[0], t.x + t.width - shape.uvBorder[2], t.x + t.width};
    const float vs[4] = {t.y, t.y + shape.uvBorder[1], t.y + t.height - shape.uvBorder[3], t.y + t.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Slices with no area are left out; with all borders 0 only the middle one remains.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row])
                continue;
            list.AddRect(texture, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                         {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, rgba);
        }
}

// The point where a ray from the centre at `angle` (clockwise from up) leaves the unit square [-1,1]^2.
void SquareEdge(float angle, float& x, float& y)
{
    // Scales the direction until its longer side is 1. At 45 degrees both parts are about 0.707, k
    // is about 1.414 and the point is the corner (1, 1). Sine and cosine are never both 0, so the
    // division is sound.
    float dx = std::sin(angle), dy = std::cos(angle);
    float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    x = dx * k;
    y = dy * k;
}

void AddRadial(DrawList& list, const TextureSource* texture, const Rect& s, const Rect& t, const ImageShape& shape,
               float amount, std::uint32_t rgba)
{
    constexpr float kTurn = 6.28318530718f;
    // Wraps any whole number, negative ones included, into 0 to 3: -1 becomes 3, the left side.
    const float start = static_cast<float>(((shape.radialStart % 4) + 4) % 4) * kTurn / 4.0f;
    const float direction = shape.clockwise ? 1.0f : -1.0f;
    const float end = amount * kTurn;
    // Sweep positions (0..end) of the start, the corners passed, and the end: at most 6.
    float sweep[6];
    int count = 0;
    sweep[count++] = 0.0f;
    for (int corner = 0; corner < 4; ++corner) {
        float angle = (corner * 2 + 1) * kTurn / 8.0f; // corners at 45, 135, 225, 315 degrees
        // How far into the sweep this corner comes. Clockwise from the right (90 degrees), the
        // corner at 45 comes at 315. The added turns keep the value positive, because fmod keeps
        // the sign of its input.
        float at = std::fmod(direction * (angle - start) + 2.0f * kTurn, kTurn);
        if (at > 0.0f && at < end) {
            int i = count++;
            // Insertion sort by sweep position; stopping at i = 1 keeps the leading 0 first. A
            // corner missing from the fan would be cut off by a straight edge.
            for (; i > 1 && sweep[i - 1] > at; --i)
                sweep[i] = sweep[i - 1];
            sweep[i] = at;
        }
    }
    sweep[count++] = end;

    // Room for seven points: the centre and up to six on the edge. Half a turn clockwise from the
    // top uses five: the centre, then 0, 45, 135 and 180 degrees.
    float xy[14], uv[14];
    auto put = [&](int i, float ux, float uy) { // ux, uy in [-1, 1]
        float fx = (ux + 1.0f) * 0.5f, fy = (uy + 1.0f) * 0.5f;
        xy[i * 2] = s.x + fx * s.width;
        xy[i * 2 + 1] = s.y + fy * s.height;
        uv[i * 2] = t.x + fx * t.width;
        uv[i * 2 + 1] = t.y + fy * t.height;
    };
    put(0, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        float x, y;
        SquareEdge(start + direction * sweep[i], x, y);
        put(i + 1, x, y);
    }
    list.AddFan(texture, xy, uv, count + 1, rgba);
}

} // namespace

void AddImage(DrawList& list, const TextureSource* texture, const Rect& screen, const Rect& uv, const ImageShape& shape,
              std::uint32_t rgba)
{
    float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
    if (shape.fill == ImageFill::None || amount >= 1.0f) {
        if (shape.sliced)
            AddSliced(list, texture, screen, uv, shape, rgba);
        else
            list.AddRect(texture, screen, uv, rgba);
        return;
    }
    if (amount <= 0.0f)
        return;
    Rect s = screen, t = uv;
    switch (shape.fill) {
    case ImageFill::Horizontal:
        // Screen and texture shrink by the same share, so the picture is cropped, not squeezed. At
        // 0.25 reversed, a width of 100 becomes 25 and x moves right by 75.
        s.width *= amount;
        t.width *= amount;
        if (shape.fillReversed) {
            s.x = screen.x + screen.width - s.width;
            t.x = uv.x + uv.width - t.width;
        }
        break;
    case ImageFill::Vertical:
        s.height *= amount;
        t.height *= amount;
        if (shape.fillReversed) {
            s.y = screen.y + screen.height - s.height;
            t.y = uv.y + uv.height - t.height;
        }
        break;
    case ImageFill::Radial360:
        AddRadial(list, texture, screen, uv, shape, amount, rgba);
        return;
    case ImageFill::None:
        break;
    }
    list.AddRect(texture, s, t, rgba);
}

} // namespace pandal::render
