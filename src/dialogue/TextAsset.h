#pragma once
// A text file among the content (a compiled story in ink's JSON form, built
// into the build tree's content/stories/). Read the first time it is asked
// for; a file that cannot be found reads as empty, and Read says why.
#include <string>

#include "ink/Story.h"
#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class Engine;

class TextAsset final : public Asset {
    PANDAL_TYPE(TextAsset)

    std::string file; // under the content folders, e.g. "stories/venue.json"

    // The text; false with the reason when the file cannot be read.
    bool Read(const Engine& engine, std::string& text, std::string& error);
    // The text loaded as a compiled story, parsed the first time it is asked for
    // and kept with the asset, so every story made from it (every scene load)
    // shares one parse; null with the reason when it cannot be read or loaded.
    ink::SharedContent LoadedStory(const Engine& engine, std::string& error);
    // Whether LoadedStory would hand out its kept parse.
    bool StoryLoaded() const { return story && loaded && loadedFile == file; }

private:
    bool loaded = false;
    std::string loadedFile; // what cached was read from: a changed file is read afresh
    std::string cached;
    ink::SharedContent story;
};

} // namespace pandal
