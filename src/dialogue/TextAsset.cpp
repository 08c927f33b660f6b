/*
 * Caches a content file at two levels, its text and the story parsed from it, both tied to the
 * file name they came from. LoadedStory goes through Read, which drops both when the name has
 * changed.
 */
#include "dialogue/TextAsset.h"

#include <filesystem>

#include "platform/Engine.h"
#include "platform/FileBytes.h"
#include "platform/JsonQuote.h"

namespace pandal {

PANDAL_REGISTER(TextAsset, Asset)
{
    type.Field("file", &TextAsset::file);
}

bool TextAsset::Read(const Engine& engine, std::string& text, std::string& error)
{
    if (loaded && loadedFile != file) {
        loaded = false;
        story.reset();
    }
    if (!loaded) {
        const std::string path = engine.FindContentFile(file);
        if (path.empty()) {
            error = "no content file " + QuoteText(file);
            return false;
        }
        std::error_code notFile;
        if (!std::filesystem::is_regular_file(path, notFile) || !ReadFileText(path, cached)) {
            error = "cannot read " + QuoteText(path);
            return false;
        }
        // Set only after a successful read, so a failed one is tried again at the next call.
        loaded = true;
        loadedFile = file;
    }
    text = cached;
    return true;
}

ink::SharedContent TextAsset::LoadedStory(const Engine& engine, std::string& error)
{
    if (StoryLoaded())
        return story;
    std::string json;
    if (!Read(engine, json, error))
        return nullptr;
    // Checked after Read, which may just have reset the story. A failed parse leaves it null, and
    // the next call parses the cached text again.
    if (!story) {
        try {
            story = ink::LoadContent(json);
        } catch (const ink::StoryError& e) {
            error = e.what();
            return nullptr;
        }
    }
    return story;
}

} // namespace pandal
