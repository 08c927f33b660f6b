// Feeds the input to one of the content loaders, picked by its first byte:
//   0 an asset file, 1 a prefab, 2 a scene, 3 a sprite sheet (its description,
//   a zero byte, then its picture), 4 a font, 5 a sound file, 6 a picture.
// Every fault must come back as a refusal; a crash, a sanitizer report or a hang
// is a finding. JSON goes through the real files and folders the game reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/AssetDatabase.h"
#include "platform/ContentLoader.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/ui/FontFace.h"
#include "platform/world/Texture.h"

namespace {

namespace fs = std::filesystem;
using namespace pandal;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        // The same length whatever the process id, so paths in messages take the
        // same code paths run after run.
        std::string pid = std::to_string(getpid());
        fs::path f = fs::temp_directory_path() / ("pandal-content-fuzz-" + std::string(12 - pid.size(), '0') + pid);
        for (const char* sub : {"assets", "prefabs", "scenes", "art"})
            fs::create_directories(f / sub);
        Log::SetEcho(false);
        return f;
    }();
    return folder;
}

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Loads the folder with one fuzzed file in it, then takes the file away again.
void LoadWith(const fs::path& file, const std::uint8_t* data, std::size_t size, bool asScene)
{
    WriteFile(file, data, size);
    AssetDatabase assets;
    std::vector<LoadError> errors;
    ContentLoader::LoadAssets(assets, Folder().string(), errors);
    if (asScene)
        ContentLoader::BuildScene(assets, file.string(), errors);
    for (const LoadError& e : errors)
        (void)e.ToString();
    std::error_code ec;
    fs::remove(file, ec);
    Log::Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t kind = data[0] % 7;
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    const fs::path& folder = Folder();
    switch (kind) {
    case 0: LoadWith(folder / "assets" / "fuzzed.json", body, length, false); break;
    case 1: LoadWith(folder / "prefabs" / "fuzzed.json", body, length, false); break;
    case 2: LoadWith(folder / "scenes" / "fuzzed.json", body, length, true); break;
    case 3: {
        std::size_t split = 0;
        while (split < length && body[split] != 0)
            ++split;
        std::size_t pictureAt = split < length ? split + 1 : length;
        WriteFile(folder / "art" / "fuzzed.png", body + pictureAt, length - pictureAt);
        LoadWith(folder / "art" / "fuzzed.sheet.json", body, split, false);
        std::error_code ec;
        fs::remove(folder / "art" / "fuzzed.png", ec);
        break;
    }
    case 4: {
        std::string error;
        FontFace::FromBytes(std::vector<unsigned char>(body, body + length), error);
        break;
    }
    case 5: {
        DecodedAudio audio;
        std::string why;
        DecodeAudio(body, length, false, audio, why);
        DecodedAudio full;
        DecodeAudio(body, length, true, full, why);
        break;
    }
    case 6: {
        Texture texture;
        std::string error;
        int width = 0, height = 0;
        std::vector<std::uint8_t> bytes(body, body + length);
        Texture::ReadPngSize(bytes, width, height, error);
        Texture::DecodePng(bytes, texture, error);
        break;
    }
    }
    return 0;
}
