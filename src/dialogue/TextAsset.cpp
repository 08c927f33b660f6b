#include "dialogue/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/JsonQuote.h"

namespace pandal {

PANDAL_REGISTER(TextAsset, Asset)
{
    type.Field("file", &TextAsset::file);
}

bool TextAsset::Read(const Engine& engine, std::string& text, std::string& error)
{
    if (!loaded) {
        const std::string path = engine.FindContentFile(file);
        if (path.empty()) {
            error = "no content file " + QuoteText(file);
            return false;
        }
        std::error_code notFile;
        std::ifstream in;
        if (std::filesystem::is_regular_file(path, notFile))
            in.open(path, std::ios::binary);
        if (!in.is_open() || !in) {
            error = "cannot read " + QuoteText(path);
            return false;
        }
        cached.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        loaded = true;
    }
    text = cached;
    return true;
}

} // namespace pandal
