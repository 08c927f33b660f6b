/*
 * Checks where an image is drawn inside its rectangle and which part of its sprite is shown. Both
 * tests share one wide sprite registered with the engine, set the image up through its component
 * and run a frame before measuring. The first test takes one image through a table of settings;
 * the second lets a fitter size the rectangle from the sprite.
 */
#include "UiFixture.h"

#include "platform/AssetDatabase.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/world/Sprite.h"

namespace pandal::test {
namespace {

class Images : public UiFixture {
protected:
    Images()
    {
        auto made = std::make_unique<Sprite>();
        made->id = "banner";
        made->rectSize = {400, 200};
        made->pixelsPerUnit = 200; // 2x art: 200x100 canvas units
        // Add takes over the unique pointer, so the fixture keeps a plain pointer that it must not
        // delete. The unchecked cast holds because the object handed in is a Sprite.
        sprite = static_cast<Sprite*>(engine.Assets().Add(std::move(made)));
    }
    Sprite* sprite = nullptr;
};

TEST_F(Images, PreserveAspectFitsTheSpriteAndFillShowsAPart)
{
    RectTransform& rect = Element("Banner", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100});
    auto* image = rect.Owner().AddComponent<Image>();
    image->sprite = sprite;

    struct Case {
        const char* name;
        bool preserveAspect;
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        Rect draw, filled, uv;
    };
    // The sprite is twice as wide as tall, so with its aspect kept it is 100x50, centred at y =
    // 100 + (100 - 50) / 2 = 125. Half of that from the top starts at 125 + 25 = 150. The amount
    // of 0.3 has no effect on Simple images.
    const Case cases[] = {
        {"stretched", false, ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 1, 1}},
        {"aspect kept", true, ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, {100, 125, 100, 50}, {100, 125, 100, 50}, {0, 0, 1, 1}},
        {"quarter from the left", false, ImageType::Filled, FillMethod::Horizontal, 0, 0.25f, {100, 100, 100, 100}, {100, 100, 25, 100}, {0, 0, 0.25f, 1}},
        {"quarter from the right", false, ImageType::Filled, FillMethod::Horizontal, 1, 0.25f, {100, 100, 100, 100}, {175, 100, 25, 100}, {0.75f, 0, 0.25f, 1}},
        {"half from the top", true, ImageType::Filled, FillMethod::Vertical, 1, 0.5f, {100, 125, 100, 50}, {100, 150, 100, 25}, {0, 0.5f, 1, 0.5f}},
        {"overfilled reads as full", false, ImageType::Filled, FillMethod::Vertical, 0, 7.0f, {100, 100, 100, 100}, {100, 100, 100, 100}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->preserveAspect = c.preserveAspect;
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Frame();
        ExpectRect(image->DrawRect(), c.draw);
        Rect uv;
        ExpectRect(image->FilledRect(&uv), c.filled);
        ExpectRect(uv, c.uv);
    }
}

TEST_F(Images, FittedImageTakesItsSpritesSize)
{
    RectTransform& rect = Element("Icon", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    rect.Owner().AddComponent<Image>()->sprite = sprite;
    auto* fitter = rect.Owner().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = FitMode::PreferredSize;
    Frame();
    ExpectRect(rect.ScreenRect(), {0, 0, 200, 100});
    // The sprite's rectangle changes (a new sheet): the image follows.
    sprite->rectSize = {100, 100};
    Frame();
    // 100 pixels at 200 per unit now give 50 canvas units each way.
    ExpectRect(rect.ScreenRect(), {0, 0, 50, 50});
}

} // namespace
} // namespace pandal::test
