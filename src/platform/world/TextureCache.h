#pragma once
// The pictures of content/art/, one per file, read on first use and kept for
// the whole run. A picture's size comes from its file's header; its decoded
// pixels come and go (LoadPixels, UnloadPixels), so the renderer can drop
// them once they are on the GPU and decode them again when it must upload
// anew (a lost GL context). A file that cannot be read or decoded is refused
// once with one log line naming it ("art/NAME.png: why"); later asks for it
// return null (or false) quietly.
#include <map>
#include <memory>
#include <string>

#include "platform/world/Texture.h"

namespace pandal {

class Engine;
class Sprite;

class TextureCache {
public:
    explicit TextureCache(const Engine& engine) : engine(engine) {}

    // image: a file under content/art/ ("map.png"), decoded; null when it cannot be loaded.
    const Texture* Get(const std::string& image);
    const Texture* Get(const Sprite& sprite);
    // The picture's size only, its pixels left undecoded; null when its header cannot be read.
    const Texture* Describe(const std::string& image);
    const Texture* Describe(const Sprite& sprite);
    // Loads a file outside the content folders (tools and tests); same caching and log line.
    const Texture* GetFile(const std::string& key, const std::string& path);
    // Decodes a picture of this cache (again); false when it cannot be (logged once).
    bool LoadPixels(const Texture& texture);
    // Frees a picture's pixels; its size stays.
    void UnloadPixels(const Texture& texture);
    void Clear() { textures.clear(); }

private:
    struct Entry {
        std::unique_ptr<Texture> texture; // null: the file cannot be read
        std::string path;
        bool undecodable = false;
    };
    Entry* Find(const std::string& key, const std::string& path);
    Entry* EntryOf(const Texture& texture);
    const Texture* Decoded(Entry* entry);

    const Engine& engine;
    std::map<std::string, Entry, std::less<>> textures;
};

} // namespace pandal
