/*
 * Caches pictures by name, reading a file's header on the first request and its pixels only when
 * they are wanted. Describe resolves the path and goes through Find, which stores an entry even on
 * failure, so later requests return null without reading or logging again. Get and GetFile then
 * decode through Decoded and LoadPixels. A texture keeps its address while its pixels come and go,
 * so pointers handed out last until the cache is cleared or destroyed.
 */
#include "platform/world/TextureCache.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/world/Sprite.h"

namespace pandal {

const Texture* TextureCache::Describe(const std::string& image)
{
    if (auto it = textures.find(image); it != textures.end())
        return it->second.texture.get();
    std::string path = engine.FindContentFile("art/" + image);
    if (path.empty()) {
        Log::Write("art/" + image + ": no such picture");
        textures.emplace(image, Entry{});
        return nullptr;
    }
    Entry* entry = Find(image, path);
    return entry ? entry->texture.get() : nullptr;
}

const Texture* TextureCache::Describe(const Sprite& sprite) { return Describe(sprite.image); }

const Texture* TextureCache::Get(const std::string& image)
{
    if (!Describe(image))
        return nullptr;
    // Describe returned a texture, so the entry exists and this lookup cannot miss.
    return Decoded(&textures.find(image)->second);
}

const Texture* TextureCache::Get(const Sprite& sprite) { return Get(sprite.image); }

const Texture* TextureCache::GetFile(const std::string& key, const std::string& path)
{
    return Decoded(Find(key, path));
}

TextureCache::Entry* TextureCache::Find(const std::string& key, const std::string& path)
{
    if (auto it = textures.find(key); it != textures.end())
        return &it->second;
    Entry entry;
    entry.path = path;
    auto texture = std::make_unique<Texture>();
    // EntryOf finds the entry again by this name, so it must equal the map key.
    texture->file = key;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!Texture::ReadFile(path, bytes))
        error = "cannot open the file";
    else
        Texture::ReadPngSize(bytes, texture->width, texture->height, error);
    if (error.empty())
        entry.texture = std::move(texture);
    else
        Log::Write(path + ": " + error);
    return &textures.emplace(key, std::move(entry)).first->second;
}

const Texture* TextureCache::Decoded(Entry* entry)
{
    if (!entry || !entry->texture)
        return nullptr;
    return LoadPixels(*entry->texture) ? entry->texture.get() : nullptr;
}

TextureCache::Entry* TextureCache::EntryOf(const Texture& texture)
{
    auto it = textures.find(texture.file);
    // Comparing addresses turns away a copy, or another cache's texture of the same name.
    return it != textures.end() && it->second.texture.get() == &texture ? &it->second : nullptr;
}

bool TextureCache::LoadPixels(const Texture& texture)
{
    Entry* entry = EntryOf(texture);
    if (!entry || entry->undecodable)
        return false;
    Texture& t = *entry->texture;
    // ReadPngSize refuses empty sides, so no pixels can only mean not decoded.
    if (!t.pixels.empty())
        return true;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Decoding goes into a separate texture, so a failure leaves the cached size and pixels
    // untouched.
    Texture decoded;
    if (!Texture::ReadFile(entry->path, bytes))
        error = "cannot open the file";
    else if (Texture::DecodePng(bytes, decoded, error) && (decoded.width != t.width || decoded.height != t.height))
        error = "the picture changed size while the game ran";
    if (!error.empty()) {
        Log::Write(entry->path + ": " + error);
        // Later decodes now fail at once, while Describe can still give the size.
        entry->undecodable = true;
        return false;
    }
    t.pixels = std::move(decoded.pixels);
    return true;
}

void TextureCache::UnloadPixels(const Texture& texture)
{
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    if (Entry* entry = EntryOf(texture))
        std::vector<std::uint8_t>().swap(entry->texture->pixels);
}

} // namespace pandal
