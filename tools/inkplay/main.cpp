// Plays a compiled ink story on our runtime and prints the transcript that
// tools/ink-reference.js prints for the inkjs runtime, so the two compare line by line.
//
//   inkplay STORY.json [--choices i,j,k] [--policy first|cycle] [--seed N]
//           [--max-steps N] [--quiet] [--stats] [--repeat-load N]
//           [--save-state FILE --save-after N] [--load-state FILE] [--round-trip]
//
// --save-state writes the story's state after the Nth transcript object (a line or
// a choice point); --load-state plays on from a saved state; --round-trip saves
// the state at every line and choice point and plays on in a fresh story loaded
// from it, so the transcript shows what a save and a load lose.
//
// Exit code 0 whenever a transcript was produced (errors included), 2 on bad usage.
#include "ink/Story.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The defaults describe a plain run. ParseArgs only accepts a saveAfter of 1 or more, so -1 stands
// for "no save" and can't equal a step count. Choices may hold negative numbers, which Play judges
// at the choice point.
struct Options {
    std::string story;
    std::vector<long long> choices;
    bool cycle = false;
    long long seed = 0;
    long long maxSteps = 2000;
    bool quiet = false;
    bool stats = false;
    long long repeatLoad = 1;
    std::string saveState;
    long long saveAfter = -1;
    std::string loadState;
    bool roundTrip = false;
};

// Ends the process with code 2 and never returns, so callers can test a value, call this and then
// use the value with no else branch.
[[noreturn]] void Usage(const std::string& message)
{
    std::fprintf(stderr,
                 "inkplay: %s\nusage: inkplay STORY.json [--choices i,j,k] [--policy first|cycle] [--seed N]"
                 " [--max-steps N] [--quiet] [--stats] [--repeat-load N]"
                 " [--save-state FILE --save-after N] [--load-state FILE] [--round-trip]\n",
                 message.c_str());
    std::exit(2);
}

// Accepts an optional minus sign and digits only, so "+5", "1.5" and "-" are refused. The limit of
// 17 characters is checked before atoll runs, which keeps the number well inside a long long. An
// empty string is refused too, as its length is 0.
long long ParseInteger(const char* text, const std::string& option, long long min)
{
    if (!text) Usage(option + " needs an integer, got 'undefined'");
    std::string s = text;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size() || s.size() > 17) Usage(option + " needs an integer, got '" + s + "'");
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') Usage(option + " needs an integer, got '" + s + "'");
    }
    long long value = std::atoll(text);
    if (value < min) Usage(option + " must be an integer >= " + std::to_string(min));
    return value;
}

// Walks the arguments once. An option that takes a value moves i past it, so the value isn't read
// again as an option or as the story path. Bad input leaves through Usage, so a returned Options
// has a story argument and passed these checks.
Options ParseArgs(int argc, char** argv)
{
    Options o;
    bool haveStory = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--choices") {
            if (!next) Usage("--choices needs a list");
            ++i;
            std::string list = next;
            // An empty list is allowed and leaves choices empty, so the policy decides from the
            // first choice point on.
            if (!list.empty()) {
                std::stringstream items(list);
                std::string item;
                while (std::getline(items, item, ',')) {
                    // Trims blanks, so "1, 2" yields "1" and "2". An item with nothing but blanks
                    // becomes "", which ParseInteger refuses.
                    size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
                    item = b == std::string::npos ? "" : item.substr(b, e - b + 1);
                    // The very low minimum lets a negative index through here; Play then reports
                    // it in the transcript as out of range instead of this being a usage error.
                    o.choices.push_back(ParseInteger(item.c_str(), "--choices", -1000000000000000LL));
                }
                // getline gives no last empty item after a trailing comma: "1," yields just "1".
                // An empty item in the middle, as in "1,,2", does reach ParseInteger.
                if (list.back() == ',') Usage("--choices needs an integer, got ''");
            }
        } else if (arg == "--policy") {
            ++i;
            std::string policy = next ? next : "undefined";
            if (policy != "first" && policy != "cycle") Usage("unknown policy '" + policy + "'");
            o.cycle = policy == "cycle";
        } else if (arg == "--seed") {
            o.seed = ParseInteger(next, "--seed", -2147483648LL);
            ++i;
        } else if (arg == "--max-steps") {
            o.maxSteps = ParseInteger(next, "--max-steps", 0);
            ++i;
        } else if (arg == "--repeat-load") {
            o.repeatLoad = ParseInteger(next, "--repeat-load", 1);
            ++i;
        } else if (arg == "--save-state" || arg == "--load-state") {
            if (!next) Usage(arg + " needs a file");
            (arg == "--save-state" ? o.saveState : o.loadState) = next;
            ++i;
        } else if (arg == "--save-after") {
            o.saveAfter = ParseInteger(next, "--save-after", 1);
            ++i;
        } else if (arg == "--round-trip") {
            o.roundTrip = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg.rfind("--", 0) == 0) {
            // Only a leading "--" marks an option, so an argument such as "-x" is taken as the
            // story path.
            Usage("unknown option '" + arg + "'");
        } else {
            if (haveStory) Usage("more than one story given ('" + o.story + "', '" + arg + "')");
            o.story = arg;
            haveStory = true;
        }
    }
    if (!haveStory) Usage("no story given");
    // Compares two "is absent" tests, so giving one option without the other is refused. An empty
    // file name counts as absent.
    if (o.saveState.empty() != (o.saveAfter < 0)) Usage("--save-state and --save-after go together");
    return o;
}

// Appends to out instead of returning a string, so an object is built up in one buffer. Bytes from
// 0x20 up, other than the quote and backslash, are copied unchanged, which carries UTF-8 text
// through.
void AppendJsonString(std::string& out, const std::string& s)
{
    out += '"';
    // The char must be unsigned: as a signed value the UTF-8 byte 0xC3 would be -61, fall below
    // 0x20 and be escaped as a control character.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// Buffers the transcript; counts every object, printed or not.
class Transcript {
public:
    Transcript(bool quiet, long long maxSteps) : quiet(quiet), maxSteps(maxSteps) {}
    // Grows in quiet mode as well, because AfterObject compares it with saveAfter and main prints
    // it. The truncation marker is counted too.
    long long steps = 0;
    // Nothing is printed: callers need not build the objects (the reference skips
    // writing them out too).
    bool Quiet() const { return quiet; }

    // Returns false once the step budget is spent (and says so).
    bool Emit(const std::string& object)
    {
        // With maxSteps 2, two objects are written, and the third call writes the marker in place
        // of its object, leaving steps at 3. A caller must stop on false, as each further call
        // would write another marker.
        if (steps >= maxSteps) {
            Write("{\"truncated\":true}");
            return false;
        }
        Write(object);
        return true;
    }
    void Flush()
    {
        if (!buffer.empty()) std::fwrite(buffer.data(), 1, buffer.size(), stdout);
        buffer.clear();
        std::fflush(stdout);
    }

private:
    void Write(const std::string& object)
    {
        ++steps;
        if (quiet) return;
        buffer += object;
        buffer += '\n';
        // Hands the text on once it passes 65536 bytes. What remains stays in the buffer until
        // main calls Flush, as the class has no destructor that does so.
        if (buffer.size() > (1u << 16)) Flush();
    }
    bool quiet;
    long long maxSteps;
    std::string buffer;
};

std::string ErrorObject(const std::string& message)
{
    std::string out = "{\"error\":";
    AppendJsonString(out, message);
    return out + "}";
}

struct Stats {
    long long lines = 0;
};

bool ReadFile(const std::string& path, std::string& text)
{
    // Opened at the end so that tellg gives the size, then moved back to the start. A read that
    // comes up short sets the stream's fail state and so returns false.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    text.assign(size_t(file.tellg()), '\0');
    file.seekg(0);
    file.read(text.data(), std::streamsize(text.size()));
    return bool(file);
}

// The JSON text when kept (round trips load it again and again), else the story is
// read from the file a piece at a time, as a game would, never holding it whole.
std::unique_ptr<ink::Story> NewStory(const std::string& json, const std::string& path, long long seed)
{
    std::unique_ptr<ink::Story> story;
    // Main fills json only for round trips, so empty text selects reading from the path.
    if (!json.empty()) {
        story = std::make_unique<ink::Story>(json);
    } else {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) throw ink::StoryError("cannot read '" + path + "'");
        // Closes the file when the block ends, also when the Story constructor throws. The reader
        // below captures the bare pointer, so it may be called only while the story is being
        // constructed.
        struct Closer {
            std::FILE* file;
            ~Closer() { std::fclose(file); }
        } closer{file};
        story = std::make_unique<ink::Story>([file](char* into, size_t room) { return std::fread(into, 1, room, file); });
    }
    // Nothing in this player binds external functions, so a story that declares them depends on
    // the fallbacks written in ink.
    story->SetAllowExternalFunctionFallbacks(true);
    story->SetRandomSeed(int(seed));
    return story;
}

// After each transcript object: the saves and reloads the options ask for.
void AfterObject(std::unique_ptr<ink::Story>& story, const std::string& json, const Options& o, const Transcript& transcript)
{
    if (transcript.steps == o.saveAfter) {
        std::ofstream out(o.saveState, std::ios::binary);
        out << story->SaveStateJson();
        if (!out) throw ink::StoryError("cannot write '" + o.saveState + "'");
    }
    // Saves, loads the state into a fresh story and saves again. The two texts must match exactly,
    // so this relies on equal states being written in the same order. The move then destroys the
    // old story, along with any reference a caller got from it.
    if (o.roundTrip) {
        std::string state = story->SaveStateJson();
        auto fresh = NewStory(json, o.story, 0);
        fresh->LoadStateJson(state);
        if (fresh->SaveStateJson() != state) throw ink::StoryError("a loaded state saves differently");
        story = std::move(fresh);
    }
}

// Alternates between printing lines until the story can't continue and making one choice, until
// there are no choices, the budget is spent or an error occurs. It takes the pointer by reference
// because AfterObject may swap the story under it.
void Play(std::unique_ptr<ink::Story>& storyPointer, const std::string& json, const Options& o, Transcript& transcript,
          Stats& stats)
{
    long long choicePoint = 0;
    try {
        for (;;) {
            while (storyPointer->CanContinue()) {
                // Fetched anew on each pass, since AfterObject may have replaced the story at the
                // end of the last one.
                ink::Story& story = *storyPointer;
                std::string text = story.Continue();
                // Counted before Emit, so the line that meets the spent budget is included.
                ++stats.lines;
                const auto& tags = story.CurrentTags();
                std::string object;
                // In quiet mode the object stays empty, but Emit still has to run to count the
                // step.
                if (!transcript.Quiet()) {
                    object = "{\"text\":";
                    AppendJsonString(object, text);
                    object += ",\"tags\":[";
                    for (size_t i = 0; i < tags.size(); ++i) {
                        if (i) object += ',';
                        AppendJsonString(object, tags[i]);
                    }
                    object += "]}";
                }
                if (!transcript.Emit(object)) return;
                AfterObject(storyPointer, json, o, transcript);
            }
            ink::Story& story = *storyPointer;
            const auto& choices = story.CurrentChoices();
            if (choices.empty()) {
                transcript.Emit("{\"end\":true}");
                return;
            }
            ++choicePoint;
            std::string object;
            if (!transcript.Quiet()) {
                object = "{\"choices\":[";
                for (size_t i = 0; i < choices.size(); ++i) {
                    if (i) object += ',';
                    AppendJsonString(object, choices[i].text);
                }
                object += "]}";
            }
            // Copied now because choices refers into a story that AfterObject may destroy; the
            // range check below needs the number afterwards.
            const long long count = (long long)choices.size();
            if (!transcript.Emit(object)) return;
            // Saved at the choice point, before the choice is made; story may be replaced.
            AfterObject(storyPointer, json, o, transcript);
            // Listed choices come first, then the policy. choicePoint starts at 1, so with
            // "--choices 2" and cycle, the first point takes 2, the second takes 2 % 3 = 2 of
            // three choices, and the third takes 3 % 3 = 0. Without cycle the index stays 0.
            long long index = 0;
            if (choicePoint <= (long long)o.choices.size()) index = o.choices[size_t(choicePoint - 1)];
            else if (o.cycle) index = choicePoint % count;
            if (index < 0 || index >= count) {
                transcript.Emit(ErrorObject("choice index out of range"));
                return;
            }
            if (!transcript.Emit("{\"choose\":" + std::to_string(index) + "}")) return;
            // Goes through the pointer, not the story reference above, which may be dangling after
            // a round trip.
            storyPointer->ChooseChoiceIndex(int(index));
        }
    } catch (const ink::StoryError& e) {
        // Objects already emitted stay, and the error becomes the last one. Failed saves and round
        // trips from AfterObject arrive here too.
        transcript.Emit(ErrorObject(e.what()));
    }
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    Options o = ParseArgs(argc, argv);
    std::string json;
    if (o.roundTrip) {
        if (!ReadFile(o.story, json)) Usage("cannot read '" + o.story + "'");
    } else if (std::FILE* file = std::fopen(o.story.c_str(), "rb")) {
        std::fclose(file);
    } else {
        Usage("cannot read '" + o.story + "'");
    }
    std::string loadState;
    if (!o.loadState.empty() && !ReadFile(o.loadState, loadState)) Usage("cannot read '" + o.loadState + "'");

    Transcript transcript(o.quiet, o.maxSteps);
    Stats stats;
    std::unique_ptr<ink::Story> story;
    // Repeated loads keep their stories until the clock stops: the time is loading, not freeing.
    std::vector<std::unique_ptr<ink::Story>> earlier;
    auto loadStart = std::chrono::steady_clock::now();
    try {
        for (long long i = 0; i < o.repeatLoad; ++i) {
            // Assigning over the previous story would free it inside the timed loop.
            if (story) earlier.push_back(std::move(story));
            story = NewStory(json, o.story, o.seed);
        }
    } catch (const ink::StoryError& e) {
        // A null story skips both the state load and Play, so the error is the whole transcript.
        story.reset();
        transcript.Emit(ErrorObject(e.what()));
    }
    double loadMs = Milliseconds(loadStart) / double(o.repeatLoad);
    earlier.clear();

    // Started before LoadStateJson, so playMs includes applying a saved state, though not reading
    // its file.
    auto playStart = std::chrono::steady_clock::now();
    if (story && !o.loadState.empty()) {
        try {
            story->LoadStateJson(loadState);
        } catch (const ink::StoryError& e) {
            story.reset();
            transcript.Emit(ErrorObject(e.what()));
        }
    }
    if (story) Play(story, json, o, transcript, stats);
    double playMs = Milliseconds(playStart);
    transcript.Flush();
    // Goes to stderr, so the timings don't disturb the transcript on stdout.
    if (o.stats) {
        std::fprintf(stderr, "{\"loadMs\":%.3f,\"playMs\":%.3f,\"lines\":%lld,\"steps\":%lld}\n", loadMs, playMs, stats.lines,
                     transcript.steps);
    }
    return 0;
}
