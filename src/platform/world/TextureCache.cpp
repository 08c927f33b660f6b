/*
 * Looks up pictures by key and decodes a file the first time it is asked for. Get turns an art
 * name into a path and leaves reading and storing to GetFile. The returned pointers belong to the
 * cache; they survive later insertions but not Clear.
 */
#include "platform/world/TextureCache.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/world/Sprite.h"

namespace pandal {

const Texture* TextureCache::Get(const std::string& image)
{
    if (auto it = textures.find(image); it != textures.end())
        return it->second.get();
    std::string path = engine.FindContentFile("art/" + image);
    if (path.empty()) {
        Log::Write("art/" + image + ": no such picture");
        // The null entry makes the next lookup return at once, without searching or logging again.
        textures.emplace(image, nullptr);
        return nullptr;
    }
    return GetFile(image, path);
}

const Texture* TextureCache::Get(const Sprite& sprite) { return Get(sprite.image); }

const Texture* TextureCache::GetFile(const std::string& key, const std::string& path)
{
    if (auto it = textures.find(key); it != textures.end())
        return it->second.get();
    auto texture = std::make_unique<Texture>();
    texture->file = key;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!Texture::ReadFile(path, bytes))
        error = "cannot open the file";
    else
        Texture::DecodePng(bytes, *texture, error);
    // The error text is the failure signal, so DecodePng must fill it whenever it fails.
    if (!error.empty()) {
        Log::Write(path + ": " + error);
        texture.reset();
    }
    const Texture* result = texture.get();
    textures.emplace(key, std::move(texture));
    return result;
}

} // namespace pandal
