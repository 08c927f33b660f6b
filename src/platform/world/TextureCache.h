#pragma once
// The decoded pictures of content/art/, one per file, loaded on first use and
// kept for the whole run. A file that cannot be read or decoded is refused
// once with one log line naming it ("art/NAME.png: why"); later asks for it
// return null quietly.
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

    // image: a file under content/art/ ("map.png"); null when it cannot be loaded.
    const Texture* Get(const std::string& image);
    const Texture* Get(const Sprite& sprite);
    // Loads a file outside the content folders (tools and tests); same caching and log line.
    const Texture* GetFile(const std::string& key, const std::string& path);
    void Clear() { textures.clear(); }

private:
    const Engine& engine;
    // Null entries remember the files that failed.
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
};

} // namespace pandal
