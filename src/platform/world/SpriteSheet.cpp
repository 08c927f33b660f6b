/*
 * Turns sheet descriptions into Sprite assets, all or nothing per sheet. Load reads the JSON,
 * settles the picture and default scale, checks the PNG's header, builds the sprites in a local
 * list and hands them to the asset database only when no error was recorded. Faults in single
 * entries are collected, so one run reports them together, while a missing sprite list or an
 * unusable picture ends the sheet at once. LoadAll does this for a folder, carrying on past sheets
 * that fail.
 */
#include "platform/world/SpriteSheet.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/AssetDatabase.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/JsonQuote.h"
#include "platform/LoadContext.h"
#include "platform/Reflect.h"
#include "platform/world/Sprite.h"
#include "platform/world/Texture.h"

namespace pandal {

namespace fs = std::filesystem;

namespace {
constexpr const char* sheetSuffix = ".sheet.json";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A sheet names a picture beside it: a content name with no folder part.
bool IsPlainFileName(const std::string& name)
{
    return Engine::IsInsideName(name) && name.find('/') == std::string::npos;
}

std::string At(size_t i) { return "$.sprites[" + std::to_string(i) + "]"; }
} // namespace

bool SpriteSheet::LoadAll(AssetDatabase& assets, const std::string& artDir, std::vector<LoadError>& errors)
{
    std::error_code ec;
    // A missing art folder is not an error; there is just nothing to load.
    if (!fs::is_directory(artDir, ec))
        return true;
    std::vector<std::string> sheets;
    for (const auto& entry : fs::directory_iterator(artDir, ec))
        if (entry.is_regular_file() && EndsWith(entry.path().filename().string(), sheetSuffix))
            sheets.push_back(entry.path().string());
    // Directory iteration has no fixed order. Sorting makes the order of errors repeatable, and
    // also which of two sheets gets an id they both use.
    std::sort(sheets.begin(), sheets.end());
    bool ok = true;
    // Load stands left of && so that it still runs after an earlier sheet has failed.
    for (const std::string& sheet : sheets)
        ok = Load(assets, sheet, errors) && ok;
    return ok;
}

bool SpriteSheet::Load(AssetDatabase& assets, const std::string& sheetFile, std::vector<LoadError>& errors)
{
    Json json;
    if (!ContentLoader::ReadJsonFile(sheetFile, json, errors))
        return false;
    LoadContext context(sheetFile, assets, errors);
    if (!json.is_object()) {
        context.Error("$", "expected a sheet {\"sprites\": [...]}");
        return false;
    }

    std::string fileName = fs::path(sheetFile).filename().string();
    // Cuts the suffix by its length, relying on a name that ends with it, as LoadAll ensures:
    // city.sheet.json gives city.png.
    std::string image = fileName.substr(0, fileName.size() - std::string(sheetSuffix).size()) + ".png";
    float defaultPpu = 100.0f;
    const Json* sprites = nullptr;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "image") {
            if (!it->is_string() || !IsPlainFileName(it->get<std::string>()))
                context.Error("$.image", "expected a file name in the same folder");
            else
                image = it->get<std::string>();
        } else if (it.key() == "pixelsPerUnit") {
            // Held to a sprite's own bounds: the sheet's scale is every sprite's default.
            Sprite defaults;
            Sprite::StaticType().FindField("pixelsPerUnit")->Load(&defaults, *it, context, "$.pixelsPerUnit");
            defaultPpu = defaults.pixelsPerUnit;
        } else if (it.key() == "sprites") {
            // Kept until the loop ends, because the entries need the image and scale whichever key
            // comes first.
            sprites = &*it;
        } else {
            context.Error("$." + CutText(it.key(), 200), "unknown key in a sprite sheet");
        }
    }
    if (!sprites || !sprites->is_array()) {
        context.Error("$.sprites", "expected the list of sprites");
        return false;
    }
    // Written as a negation so that NaN would fail too.
    if (!(defaultPpu > 0.0f))
        context.Error("$.pixelsPerUnit", "must be above 0");

    // The picture's header: the sheet is refused when the PNG is missing or bad.
    int width = 0, height = 0;
    std::string imagePath = (fs::path(sheetFile).parent_path() / image).string();
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!Texture::ReadFile(imagePath, bytes))
        why = "cannot open the file";
    else
        Texture::ReadPngSize(bytes, width, height, why);
    if (!why.empty()) {
        // Added to errors directly, since this fault belongs to the picture while context reports
        // against the sheet.
        errors.push_back({imagePath, "", why});
        return false;
    }

    const TypeInfo& type = Sprite::StaticType();
    std::vector<std::unique_ptr<Sprite>> made;
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& entry = (*sprites)[i];
        if (!entry.is_object()) {
            context.Error(At(i), "expected a sprite {\"id\": ...}");
            continue;
        }
        auto sprite = std::make_unique<Sprite>();
        sprite->sourceFile = context.File();
        sprite->sourcePath = At(i);
        // The sheet's values go in before the entry's fields are read, so an entry's own
        // pixelsPerUnit replaces the default.
        sprite->image = image;
        sprite->pixelsPerUnit = defaultPpu;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            std::string at = At(i) + "." + CutText(it.key(), 200);
            if (it.key() == "id") {
                // An id that is not a string leaves the sprite's id empty, which is reported after
                // the loop.
                if (it->is_string())
                    sprite->id = it->get<std::string>();
                continue;
            }
            // An entry may not name its own image: its rectangle is checked against the size of
            // the sheet's one picture.
            const FieldInfo* field = it.key() == "image" ? nullptr : type.FindField(it.key());
            if (!field) {
                context.Error(at, "unknown field " + QuoteText(it.key()) + " on a sheet's sprite");
                continue;
            }
            field->Load(sprite.get(), *it, context, at);
        }
        if (sprite->id.empty())
            context.Error(At(i) + ".id", "expected the sprite's id");
        // Written out, so that a sheet's sprite always knows its size in pixels.
        if (sprite->rectSize == Vec2{})
            sprite->rectSize = {static_cast<float>(width) - sprite->rectPosition.x,
                                static_cast<float>(height) - sprite->rectPosition.y};
        // An omitted size has been filled in by now: position (16, 0) in a 64x48 picture gives
        // 48x48. A position on or past the far edge gives a size of zero or less, which the next
        // test refuses.
        const Vec2 size = sprite->rectSize;
        const Vec2 origin = sprite->rectPosition;
        // A rectangle may end exactly on the edge, as position 32 plus size 32 does in a picture
        // 64 wide.
        if (origin.x < 0.0f || origin.y < 0.0f || size.x <= 0.0f || size.y <= 0.0f ||
            origin.x + size.x > float(width) || origin.y + size.y > float(height))
            context.Error(At(i), "rectangle outside the " + std::to_string(width) + "x" + std::to_string(height) +
                                     " picture " + image);
        if (!(sprite->pixelsPerUnit > 0.0f))
            context.Error(At(i) + ".pixelsPerUnit", "must be above 0");
        made.push_back(std::move(sprite));
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const std::string& id = made[i]->id;
        // The new sprites are not in the database yet, so duplicates within the sheet need their
        // own search besides the lookup among existing assets.
        bool twice = std::any_of(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(i),
                                 [&](const auto& other) { return other->id == id; });
        if (!id.empty() && (twice || assets.Find(id)))
            context.Error(At(i) + ".id", "duplicate asset id " + QuoteText(id));
    }
    // Nothing has been added up to here, so returning drops the local sprites and leaves the
    // database as it was.
    if (context.Failed())
        return false;
    for (auto& sprite : made)
        assets.Add(std::move(sprite));
    return true;
}

} // namespace pandal
