#pragma once
// A story compiled to ink's JSON (format version 21), run the way the inkjs
// runtime runs it. Standalone: nothing here knows about the engine.
//
// Every runtime fault (bad JSON, a missing path, bad operand types, an
// unbound external function without a fallback, a runaway loop) throws
// StoryError; after one the story may only be destroyed, reset or given a
// saved state.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

class StoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListItem {
    std::string originName; // the list's name ("colours")
    std::string itemName;   // the item's name ("red")
    int value = 0;
};

// An ink value as it crosses the API: into externals and observers, out of
// functions and variables.
struct Value {
    enum class Kind { Null, Int, Float, Bool, String, DivertTarget, List };
    Kind kind = Kind::Null;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string text;                     // String; DivertTarget: the target path
    std::vector<ListItem> listItems;      // List, in value order
    std::vector<std::string> listOrigins; // List: origins even when empty

    static Value Int(int v);
    static Value Float(float v);
    static Value Bool(bool v);
    static Value String(std::string v);
    static Value DivertTarget(std::string path);
    // The value as the story would print it.
    std::string ToString() const;
    bool operator==(const Value& other) const;
};

// A story's loaded content, shared read-only by every Story made from it: one
// parse serves any number of stories, each with its own state. Stories sharing
// content must be played from one thread (what they find out about the content
// on first use is kept in it, the same for every story).
struct Content;
using SharedContent = std::shared_ptr<const Content>;
// Parses compiled JSON as Story(json) does; throws StoryError.
SharedContent LoadContent(std::string_view json);

struct Choice {
    std::string text;
    int index = 0;
    std::vector<std::string> tags;
};

class Story {
public:
    // Parses compiled JSON (a leading UTF-8 byte-order mark is fine); throws StoryError.
    explicit Story(std::string_view json);
    // The same, reading the JSON a piece at a time: `read` fills up to `room` bytes
    // and returns how many, 0 at the end. A large story then never sits in memory whole.
    using JsonSource = std::function<size_t(char* into, size_t room)>;
    explicit Story(const JsonSource& read);
    // A new story, at its beginning, on content already loaded.
    explicit Story(SharedContent content);
    ~Story();
    Story(const Story&) = delete;
    Story& operator=(const Story&) = delete;

    // ---- Playing
    bool CanContinue() const;
    // The next line, trailing newline included.
    std::string Continue();
    // Continues while it can; all the lines joined.
    std::string ContinueMaximally();
    const std::string& CurrentText() const;
    const std::vector<std::string>& CurrentTags() const;
    const std::vector<Choice>& CurrentChoices() const;
    void ChooseChoiceIndex(int index);
    // Jumps to "knot" or "knot.stitch", resetting the call stack.
    void ChoosePath(std::string_view path, const std::vector<Value>& arguments = {});
    // Runs an ink function; its printed text goes to textOutput when given.
    Value EvaluateFunction(std::string_view name, const std::vector<Value>& arguments = {},
                           std::string* textOutput = nullptr);
    bool HasFunction(std::string_view name) const;
    // Knot names at the top level of the story, for content checks.
    std::vector<std::string> KnotNames() const;
    bool HasKnot(std::string_view path) const;

    // ---- External functions
    using ExternalFunction = std::function<Value(const std::vector<Value>& arguments)>;
    // A function bound as not lookahead-safe runs only when the line that calls
    // it is really continued, never while the runtime looks ahead for glue.
    void BindExternalFunction(std::string_view name, ExternalFunction function, bool lookaheadSafe = true);
    void UnbindExternalFunction(std::string_view name);
    void SetAllowExternalFunctionFallbacks(bool allow);
    // Names of EXTERNAL declarations in the story.
    std::vector<std::string> DeclaredExternals() const;

    // ---- Variables
    using VariableObserver = std::function<void(const std::string& name, const Value& value)>;
    // Returns an id for RemoveVariableObserver.
    int ObserveVariable(std::string_view name, VariableObserver observer);
    void RemoveVariableObserver(int id);
    Value GetVariable(std::string_view name) const;
    // Throws StoryError for an undeclared variable.
    void SetVariable(std::string_view name, const Value& value);

    // ---- State
    int VisitCountAtPath(std::string_view path) const;
    int CurrentTurnIndex() const;
    void SetRandomSeed(int seed);
    const std::vector<std::string>& Warnings() const;
    // The work every call so far has done, in the steps each call's budget counts:
    // a host playing stories it does not trust can bound a whole session by it.
    long StepsTaken() const;
    // Back to the beginning, keeping bindings and observers.
    void ResetState();
    // The whole state as the inkjs runtime writes it (story.state.ToJson()), so a
    // state saved by either runtime loads into the other and plays on the same.
    std::string SaveStateJson() const;
    // Reads what SaveStateJson or inkjs writes, keeping bindings and observers
    // (which are not told of the loaded values). Throws StoryError on a bad state
    // (saves can be spoilt) and then leaves the story as it was.
    void LoadStateJson(std::string_view json);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace ink
