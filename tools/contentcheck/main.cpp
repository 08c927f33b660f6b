// contentcheck [CONTENT_DIR [STORIES_DIR]]
// Loads every shared asset, prefab and scene of a content folder and reports
// every fault found, not just the first: also every knot a record names that
// no compiled story of STORIES_DIR has, cycles in the scenes' wiring, records' text
// the font lacks and store links the game would refuse. Exit status 1 when there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Records.h"
#include "dialogue/InkPresenter.h"
#include "hud/BookBuyButton.h"
#include "ink/Story.h"
#include "platform/Engine.h"
#include "platform/AssetDatabase.h"
#include "platform/ContentLoader.h"
#include "platform/JsonQuote.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/Prefab.h"
#include "platform/ResponseList.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/SpriteSheet.h"
#include "WiringCycles.h"

namespace {

// A fault of a component's field, named by the file and JSON path where the
// component was authored (a prefab's own file for one inside an instance), and
// by the object it sits on.
pandal::LoadError FieldFault(const pandal::Component& component, const char* field, const std::string& fallbackFile,
                             const std::string& objectPath, const std::string& message)
{
    if (component.sourceFile.empty())
        return {fallbackFile, objectPath, message};
    return {component.sourceFile, component.sourcePath + "." + field, objectPath + ": " + message};
}

// Every knot a record names must be in one of the compiled stories. Which
// presenter runs which record is scene wiring; any story will do here.
void CheckKnots(pandal::Engine& engine, const std::string& storiesDir, std::vector<pandal::LoadError>& errors)
{
    namespace fs = std::filesystem;
    using namespace pandal;
    std::vector<std::unique_ptr<ink::Story>> stories;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(storiesDir, ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            stories.push_back(std::make_unique<ink::Story>(json));
        } catch (const ink::StoryError& e) {
            errors.push_back({entry.path().string(), "$", e.what()});
        }
    }
    if (stories.empty())
        return; // no compiled stories beside this content: nothing to check against
    auto check = [&](const Asset& asset, const char* field, const std::string& knot) {
        if (knot.empty())
            return;
        for (const auto& story : stories)
            if (story->HasKnot(knot))
                return;
        errors.push_back({asset.sourceFile, asset.sourcePath + "." + field,
                          "@" + asset.id + " names the knot " + QuoteText(knot) + " that no story has"});
    };
    for (const auto& asset : engine.Assets().All()) {
        if (const auto* c = dynamic_cast<const Converstation*>(asset.get()))
            check(*c, "inkelKnotName", c->inkelKnotName);
        else if (const auto* g = dynamic_cast<const GoofUp*>(asset.get())) {
            check(*g, "inkleKnotName", g->inkleKnotName);
            check(*g, "resolveInkleName", g->resolveInkleName);
        } else if (const auto* v = dynamic_cast<const Volunteer*>(asset.get()))
            check(*v, "taskAssignmentKnot", v->taskAssignmentKnot);
    }
}

// Sounds decoded whole: a file whose header reads can still be cut short or
// garbled further on, and the game would find out only when it plays.
void CheckSoundsDecode(pandal::Engine& engine, std::vector<pandal::LoadError>& errors)
{
    using namespace pandal;
    for (const auto& asset : engine.Assets().All()) {
        if (!asset->IsA(AudioClip::StaticType()))
            continue;
        const auto& clip = static_cast<const AudioClip&>(*asset);
        if (!clip.IsUsable())
            continue; // already reported
        const std::string path = engine.FindContentFile("audio/" + clip.file);
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DecodedAudio head, whole;
        std::string why;
        if (!DecodeAudio(bytes.data(), bytes.size(), false, head, why) ||
            !DecodeAudio(bytes.data(), bytes.size(), true, whole, why))
            errors.push_back({path, "", why});
        else if (whole.frames == 0)
            errors.push_back({path, "", "decodes to no sound"});
        else if (whole.frames < head.frames)
            errors.push_back({path, "", "decodes only " + std::to_string(whole.frames) + " of its " +
                                            std::to_string(head.frames) + " frames"});
    }
}

// The 2x sheets that the web build ships in place of the 1x ones: each checked
// as the engine checks a sheet, and naming the same sprites as its 1x sheet.
void CheckHdSheets(pandal::Engine& engine, const std::string& dir, std::vector<pandal::LoadError>& errors)
{
    namespace fs = std::filesystem;
    using namespace pandal;
    const fs::path hdDir = fs::path(dir) / "art" / "hd";
    std::error_code ec;
    if (!fs::is_directory(hdDir, ec))
        return;
    AssetDatabase hd;
    SpriteSheet::LoadAll(hd, hdDir.string(), errors);
    for (const fs::directory_entry& entry : fs::directory_iterator(hdDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 11 || name.compare(name.size() - 11, 11, ".sheet.json") != 0)
            continue;
        AssetDatabase one;
        std::vector<LoadError> ignored; // reported by the pass above
        if (!SpriteSheet::Load(one, entry.path().string(), ignored))
            continue;
        for (const auto& sprite : one.All())
            if (!engine.Assets().Find(sprite->id))
                errors.push_back({sprite->sourceFile.empty() ? entry.path().string() : sprite->sourceFile,
                                  sprite->sourcePath, "sprite " + QuoteText(sprite->id) + " has no 1x sheet"});
    }
}

// Every external function a presenter's story declares must be one that the
// presenter binds: the story runtime stops the story at an unbound one. A
// presenter of a prefab is reported once, where it was first met.
void CheckExternals(const pandal::SceneObject& root, const std::string& file, const std::string& storiesDir,
                    std::set<std::string>& reported, std::vector<pandal::LoadError>& errors)
{
    namespace fs = std::filesystem;
    using namespace pandal;
    std::vector<Component*> presenters;
    root.FindComponentsInChildren(InkPresenter::StaticType(), presenters, true);
    for (Component* component : presenters) {
        const auto* presenter = static_cast<const InkPresenter*>(component);
        const TextAsset* asset = presenter->inkJSONAsset.Get();
        if (!asset)
            continue;
        const fs::path storyFile = fs::path(storiesDir) / fs::path(asset->file).filename();
        std::error_code notFile;
        // A file name spoilt to nothing names the folder, which reads as an error, not as text.
        if (!fs::is_regular_file(storyFile, notFile))
            continue; // a missing story file is the knot check's to report
        std::ifstream in(storyFile, std::ios::binary);
        if (!in)
            continue;
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            const ink::Story story(json);
            const std::vector<std::string> bound = presenter->BoundFunctionNames();
            for (const std::string& name : story.DeclaredExternals())
                if (std::find(bound.begin(), bound.end(), name) == bound.end()) {
                    LoadError fault = FieldFault(*presenter, "inkJSONAsset", file,
                                                 presenter->Owner().Path() + ":" + presenter->GetType().Name(),
                                                 "@" + asset->id + " declares EXTERNAL " + name + ", which " +
                                                     presenter->GetType().Name() + " does not bind");
                    if (reported.insert(fault.file + "\n" + fault.path + "\n" + name).second)
                        errors.push_back(fault);
                }
        } catch (const ink::StoryError& e) {
            errors.push_back({asset->sourceFile.empty() ? file : asset->sourceFile, asset->sourcePath + ".file",
                              "@" + asset->id + ": " + e.what()});
        }
    }
}

// Checks on the objects themselves. Every label's text in glyphs its font has
// (a missing one would show as a box; each missing character is reported once,
// where it is first found). Every sound source plays through a mixer group
// once the content has any, or the volume sliders cannot reach it.
class ObjectCheck {
public:
    ObjectCheck(pandal::Engine& engine, std::vector<pandal::LoadError>& errors) : engine(engine), errors(errors)
    {
        using namespace pandal;
        for (const auto& asset : engine.Assets().All())
            hasMixerGroups = hasMixerGroups || asset->IsA(AudioMixerGroup::StaticType());
    }

    void Walk(const pandal::SceneObject& object, const std::string& file, const std::string& parentPath)
    {
        using namespace pandal;
        const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
        if (const Text* text = object.GetComponent<Text>())
            CheckGlyphs(text->text, text->font.Get(), [&](const std::string& hex) {
                errors.push_back(FieldFault(*text, "text", file, path,
                                            "text " + QuoteText(text->text) + " has " + hex + ", which its font lacks"));
            });
        for (const auto& component : object.Components())
            CheckDisplayed(*component, [&](const FieldInfo& field, const std::string& hex) {
                errors.push_back(FieldFault(*component, field.name.c_str(), file, path + ":" + component->GetType().Name(),
                                            field.name + " " + QuoteText(Displayed(*component, field)) + " has " + hex +
                                                ", which the game's font lacks"));
            });
        for (const auto& component : object.Components())
            CheckAddresses(*component);
        if (const AudioSource* source = object.GetComponent<AudioSource>(); source && hasMixerGroups && !source->output) {
            LoadError fault = FieldFault(*source, "output", file, path,
                                         "AudioSource plays through no mixer group (output), so no volume slider reaches it");
            if (unrouted.insert(fault.file + "\n" + fault.path).second)
                errors.push_back(fault);
        }
        for (const auto& child : object.Children())
            Walk(*child, file, path);
    }

    // Records' names and descriptions show in labels of the game's own font.
    void CheckRecords()
    {
        using namespace pandal;
        for (const auto& asset : engine.Assets().All())
            CheckDisplayed(*asset, [&](const FieldInfo& field, const std::string& hex) {
                errors.push_back({asset->sourceFile, asset->sourcePath + "." + field.name,
                                  "@" + asset->id + ": " + field.name + " " + QuoteText(Displayed(*asset, field)) +
                                      " has " + hex + ", which the game's font lacks"});
            });
    }

private:
    // Calls `lacking` with "U+XXXX" for each character of the text the font
    // lacks that no earlier check reported.
    template <class Report>
    void CheckGlyphs(const std::string& text, pandal::Font* font, Report lacking)
    {
        using namespace pandal;
        const FontFace* face = engine.GetSystem<UiSystem>()->FaceFor(font);
        std::vector<char32_t> codepoints;
        DecodeUtf8(text, codepoints);
        for (char32_t c : codepoints) {
            if (!face || c < 0x20 || face->HasGlyph(c) || !reported.insert(c).second)
                continue;
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
            lacking(std::string(hex));
        }
    }

    static const std::string& Displayed(const pandal::Tracked& object, const pandal::FieldInfo& field)
    {
        return *static_cast<const std::string*>(field.Get(const_cast<pandal::Tracked*>(&object)));
    }

    template <class Report>
    void CheckDisplayed(const pandal::Tracked& object, Report lacking)
    {
        using namespace pandal;
        for (const FieldInfo& field : object.GetType().fields)
            if (field.displayed && field.type->kind == FieldKind::String)
                CheckGlyphs(Displayed(object, field), nullptr, [&](const std::string& hex) { lacking(field, hex); });
    }

    // A store link's address, fixed in the wiring, as the game would refuse it when tapped.
    void CheckAddresses(pandal::Component& component)
    {
        using namespace pandal;
        for (const FieldInfo& field : component.GetType().fields) {
            if (field.type->kind != FieldKind::Responses)
                continue;
            for (const ResponseEntry& entry : static_cast<const ResponseList*>(field.Get(&component))->entries) {
                const Tracked* target = entry.target.GetTracked();
                if (!target || !target->IsA(BookBuyButton::StaticType()) || !entry.operation ||
                    entry.operation->name != "GotoStorePage" || entry.argument.kind != Argument::Kind::Text)
                    continue;
                const std::string refusal = Engine::UrlRefusal(entry.argument.text);
                if (!refusal.empty() && addresses.insert(entry.sourceFile + "\n" + entry.sourcePath).second)
                    errors.push_back({entry.sourceFile, entry.sourcePath + ".arg",
                                      "the store link " + QuoteText(entry.argument.text) + " is refused: " + refusal});
            }
        }
    }

    pandal::Engine& engine;
    std::vector<pandal::LoadError>& errors;
    std::set<std::string> addresses; // a prefab's wiring is also met in the scene
    std::set<char32_t> reported;
    std::set<std::string> unrouted; // a prefab's source is also met in the scene
    bool hasMixerGroups = false;
};

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace pandal;
    if (argc > 3) {
        std::fprintf(stderr, "usage: contentcheck [CONTENT_DIR [STORIES_DIR]]\n");
        return 2;
    }
    const std::string dir = argc >= 2 ? argv[1] : PANDAL_CONTENT_DIR;
    const std::string storiesDir = argc == 3 ? argv[2] : (fs::path(dir) / "stories").string();
    Log::SetEcho(false);

    Engine engine;
    // Another content folder (a test's) still finds the shipped fonts.
    if (fs::path(dir) != fs::path(PANDAL_CONTENT_DIR))
        engine.AddContentDir(PANDAL_CONTENT_DIR);
    std::vector<LoadError> errors;
    engine.LoadContent(dir, errors);
    // Sound files are decoded lazily in the game; here every one is read now.
    engine.GetSystem<AudioSystem>()->CheckClips(errors);
    CheckSoundsDecode(engine, errors);
    CheckHdSheets(engine, dir, errors);

    std::vector<fs::path> scenes;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(dir) / "scenes", ec))
        if (entry.path().extension() == ".json")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    ObjectCheck objects(engine, errors);
    objects.CheckRecords();
    std::set<std::string> unboundExternals;
    for (const fs::path& scene : scenes)
        if (auto root = ContentLoader::BuildScene(engine.Assets(), scene.string(), errors)) {
            CheckExternals(*root, scene.string(), storiesDir, unboundExternals, errors);
            objects.Walk(*root, scene.string(), "");
            CheckWiringCycles(*root, errors);
        }
    // Templates made at run time live in prefabs no scene includes; their load
    // faults are the scenes' to report, so a prefab built alone adds only these.
    for (const auto& asset : engine.Assets().All())
        if (asset->IsA(Prefab::StaticType())) {
            std::vector<LoadError> ignored;
            if (auto built = ContentLoader::BuildPrefab(engine.Assets(), static_cast<const Prefab&>(*asset), ignored)) {
                objects.Walk(*built, "prefabs/" + asset->id + ".json", "");
                CheckWiringCycles(*built, errors);
            }
        }

    // Every scene in the build list must exist.
    for (const std::string& name : engine.SceneList())
        if (!fs::exists(fs::path(dir) / "scenes" / (name + ".json"), ec))
            errors.push_back({(fs::path(dir) / "scenes.json").string(), "$", "no scene " + QuoteText(name)});

    CheckKnots(engine, storiesDir, errors);

    for (const LoadError& e : errors)
        std::printf("%s\n", e.ToString().c_str());
    std::printf("contentcheck: %zu scene(s), %zu fault(s)\n", scenes.size(), errors.size());
    return errors.empty() ? 0 : 1;
}
