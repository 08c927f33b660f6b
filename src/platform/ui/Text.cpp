/*
 * Turns a label's string into codepoints, lines and finally screen glyphs, redoing only the steps
 * whose inputs changed. Measuring and placing both decode first, then share one line buffer, and a
 * record of what that buffer was broken for tells the next caller whether it can be reused.
 * Placement has three outcomes: nothing to do, shift the existing glyphs, or lay out again. A hash
 * of text and style, compared along with the face and rectangle, decides between them.
 */
#include "platform/ui/Text.h"

#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"

namespace pandal {

PANDAL_REGISTER(Text, Component)
{
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize).Positive(1000)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("wrapping", &Text::wrapping)
        .Field("overflow", &Text::overflow)
        .Field("lineSpacing", &Text::lineSpacing).Range(0, 10)
        .Field("raycastTarget", &Text::raycastTarget)
        .Operation("SetText", &Text::SetText);
}

namespace {

// The running hash is shifted into each step, so the same values mixed in another order give
// another key.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t FloatBits(float f)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Bytes are read unsigned, so those above 0x7F do not sign-extend into the high bits of the hash.
std::uint64_t HashText(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

std::uint64_t Text::ShapeKey() const
{
    // This method is const and cannot decode, so text changed since the last decode is hashed
    // afresh here.
    std::uint64_t hash = decodedOnce && decodedText == text ? decodedHash : HashText(text);
    hash = Mix(hash, static_cast<std::uint64_t>(fontSize));
    hash = Mix(hash, static_cast<std::uint64_t>(static_cast<int>(alignment)));
    // Doubling overflow leaves the low bit free for wrapping, so the pair cannot collide: 1 with
    // wrapping on gives 3, with it off 2.
    hash = Mix(hash, static_cast<std::uint64_t>(static_cast<int>(overflow)) * 2 + (wrapping ? 1 : 0));
    hash = Mix(hash, FloatBits(lineSpacing));
    hash = Mix(hash, reinterpret_cast<std::uintptr_t>(font.Get()));
    return hash;
}

// Returns true only on the call that decodes. If measuring got there first, Place sees false and
// relies on the text hash in its key and on the cleared break record to notice the new text.
bool Text::Decode()
{
    if (decodedOnce && decodedText == text)
        return false;
    decodedText = text;
    decodedHash = HashText(decodedText);
    decodedOnce = true;
    DecodeUtf8(text, codepoints);
    broken = {};
    preferredWidth = {};
    preferredHeight = {};
    return true;
}

float Text::PreferredWidth(const FontFace* face)
{
    Decode();
    if (!face || !(Size() > 0.0f))
        return 0.0f;
    Measure& m = preferredWidth;
    if (m.face != face || m.size != Size() || m.spacing != lineSpacing) {
        BreakLines(*face, codepoints, Size(), false, 0.0f, lines);
        // The shared buffer now holds unwrapped lines; without this reset Place could take them
        // for lines wrapped at its width.
        broken = {};
        m = {face, Size(), false, 0.0f, lineSpacing, MeasureLines(*face, lines, Size(), lineSpacing).x};
    }
    return m.value;
}

float Text::PreferredHeight(const FontFace* face, float width)
{
    Decode();
    if (!face || !(Size() > 0.0f))
        return 0.0f;
    Measure& m = preferredHeight;
    if (m.face != face || m.size != Size() || m.wrap != wrapping || m.width != width || m.spacing != lineSpacing) {
        BreakLines(*face, codepoints, Size(), wrapping, width, lines);
        // Place reuses these lines when its width equals the one measured here.
        broken = {face, Size(), wrapping, width};
        m = {face, Size(), wrapping, width, lineSpacing, MeasureLines(*face, lines, Size(), lineSpacing).y};
    }
    return m.value;
}

void Text::Place(const FontFace* face, const Rect& screenRect, Vec2 localSize, Vec2 screenScale)
{
    bool changed = Decode();
    std::uint64_t key = ShapeKey();
    if (!changed && placed.valid && placed.face == face && placed.key == key && placed.rect == screenRect &&
        placed.localSize == localSize && placed.scale == screenScale)
        return;
    // Only moved (a scroll): the glyphs move with the rectangle, nothing is laid out again.
    if (!changed && placed.valid && placed.face == face && placed.key == key && placed.localSize == localSize &&
        placed.scale == screenScale && placed.rect.width == screenRect.width && placed.rect.height == screenRect.height) {
        // From the offsets kept at placement, so long drags do not gather rounding.
        Vec2 topLeft{screenRect.x, screenRect.y + screenRect.height};
        // A rectangle at y 100 with height 20 has its top at 120, so an offset of -12 puts the
        // baseline at 108; moved to y 130, it lands at 138.
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].x = topLeft.x + glyphOffsets[i].x;
            glyphs[i].y = topLeft.y + glyphOffsets[i].y;
        }
        placed.rect = screenRect;
        ++glyphsVersion;
        return;
    }
    // Recorded before the early exits below, so an unchanged label that shows nothing also returns
    // at the first check next time.
    placed = {face, key, screenRect, localSize, screenScale, true};
    placedFace = face;
    glyphs.clear();
    ++glyphsVersion;
    placedLines = 0;
    if (!face)
        return;
    bool badSize = !(Size() > 0.0f);
    // The negated comparison also catches a spacing that is not a number; infinity needs the
    // separate test.
    if (badSize || !(lineSpacing > 0.0f) || !std::isfinite(lineSpacing)) {
        if (!loggedBadSize)
            Log::Write("Text " + Owner().Path() + ": " +
                       (badSize ? "fontSize " + std::to_string(fontSize) + " is not above 0"
                                : "lineSpacing " + std::to_string(lineSpacing) + " is not a positive number") +
                       "; nothing shown");
        loggedBadSize = true;
        return;
    }
    loggedBadSize = false;
    // Moving a label (a scroll, a turned screen) keeps its lines; only a new width or text breaks them again.
    Break wanted{face, Size(), wrapping, localSize.x};
    if (changed || !(wanted == broken)) {
        BreakLines(*face, codepoints, Size(), wrapping, localSize.x, lines);
        broken = wanted;
    }
    TextPlacement placement{Size(), lineSpacing, alignment, overflow == TextOverflow::Truncate};
    Vec2 topLeft{screenRect.x, screenRect.y + screenRect.height};
    PlaceGlyphs(*face, codepoints, lines, placement, localSize, topLeft, screenScale, glyphs);
    // Must stay the same length as glyphs, since the move path indexes both together.
    glyphOffsets.resize(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        glyphOffsets[i] = {glyphs[i].x - topLeft.x, glyphs[i].y - topLeft.y};
    placedLines = lines.size();
}

} // namespace pandal
