// The output stream: pieces of text, glue and tags, with the reference's white-space rules.
#include "ink/StoryImpl.h"

#include <algorithm>

namespace ink {

// Builds the text and tags of the current line from the pieces in st.output, and decides which
// pieces get in. PushToOutput splits a string at its edge newlines and hands each part to
// PushToOutputIndividual, where glue, function starts and earlier newlines decide whether it
// stays. CurrentText, CurrentTags and CurrentTagCount cache their results behind dirty flags, and
// the first and last of them resume from positions saved in textScan. The trimming methods remove
// pieces already stored, and call RescanMarkers with the first index they changed. Work is tallied
// through piecesWalked and ChargeChars.
const std::string& Story::Impl::CurrentText() const
{
    if (!textDirty) return textCache;
    // Runs of inline white space collapse to one space, and go entirely at line
    // starts and ends; done over the pieces without joining them first, and from
    // where the last reading stopped while pieces were only added.
    std::string& out = textCache;
    TextScan& scan = textScan;
    // The size test notices only output that is now shorter than what was read. Output that shrank
    // and grew again needs valid cleared, or the scan resumes in the wrong place.
    if (!scan.valid || scan.pieces > st.output.size()) {
        out.clear();
        scan.pieces = 0;
        scan.inTag = false;
        scan.chars = 0;
        scan.whitespaceStart = -1;
        scan.startOfLine = 0;
        scan.valid = true;
    }
    // Counts raw characters outside tags, not characters in out, so that whitespaceStart and
    // startOfLine can be compared across pieces.
    long i = scan.chars;
    long whitespaceStart = scan.whitespaceStart;
    long startOfLine = scan.startOfLine;
    bool inTag = scan.inTag;
    for (size_t k = scan.pieces; k < st.output.size(); ++k) {
        const Val& v = st.output[k];
        if (v.t == Val::T::BeginTag) inTag = true;
        else if (v.t == Val::T::EndTag) inTag = false;
        // Text inside a tag does not advance i, so spaces on both sides of a tag count as one run.
        if (inTag || v.t != Val::T::Str) continue;
        const char* p = v.s.data();
        const char* end = p + v.s.size();
        while (p < end) {
            char c = *p;
            if (c == ' ' || c == '\t') {
                // Only the start of a run is noted. The space is written when a visible character
                // follows, so "a  b" gives "a b" and a trailing run is never written.
                if (whitespaceStart == -1) whitespaceStart = i;
                ++p;
                ++i;
            } else if (c == '\n') {
                // Forgetting the pending run drops spaces before the newline. In "a \n b" the next
                // run starts at 3, which equals startOfLine, so it goes too and the result is
                // "a\nb".
                whitespaceStart = -1;
                startOfLine = i + 1;
                out += '\n';
                ++p;
                ++i;
            } else {
                // A run of other characters goes over whole, and so do single spaces
                // between two of them: those stay as they are.
                if (whitespaceStart > 0 && whitespaceStart != startOfLine) out += ' ';
                whitespaceStart = -1;
                auto other = [](char x) { return x != ' ' && x != '\t' && x != '\n'; };
                const char* q = p + 1;
                for (;;) {
                    while (q < end && other(*q)) ++q;
                    // Needs the character after the space to be in this piece. A space that ends
                    // the piece is left to the outer loop, because the next piece decides its
                    // fate.
                    if (q + 1 < end && *q == ' ' && other(q[1])) q += 2;
                    else break;
                }
                out.append(p, size_t(q - p));
                i += long(q - p);
                p = q;
            }
        }
    }
    // Both charges cover only what this call read, so they must come before the saved positions
    // move.
    piecesWalked += st.output.size() - scan.pieces;
    ChargeChars(size_t(i - scan.chars));
    scan.pieces = st.output.size();
    scan.chars = i;
    // A run still open here is carried over: "a " read now and "b" added later still give "a b".
    scan.whitespaceStart = whitespaceStart;
    scan.startOfLine = startOfLine;
    scan.inTag = inTag;
    textDirty = false;
    return textCache;
}

// Applies the white-space rules of CurrentText to one joined string, for tag text. " a  b "
// becomes "a b": the first run starts at 0 and is dropped, the second starts at 2 and becomes one
// space, and the last is never written.
std::string CleanWhitespace(const std::string& raw)
{
    std::string out;
    long whitespaceStart = -1;
    long startOfLine = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        bool inlineWhitespace = c == ' ' || c == '\t';
        if (inlineWhitespace && whitespaceStart == -1) whitespaceStart = long(i);
        if (!inlineWhitespace) {
            if (c != '\n' && whitespaceStart > 0 && whitespaceStart != startOfLine) out += ' ';
            whitespaceStart = -1;
        }
        if (c == '\n') startOfLine = long(i) + 1;
        if (!inlineWhitespace) out += c;
    }
    return out;
}

// Rebuilds the whole list when dirty, with no resuming. A tag's text is joined from its string
// pieces and closed by EndTag, by another BeginTag or by the end of the output. The reference is
// to the cache, so the next rebuild changes what it shows.
const std::vector<std::string>& Story::Impl::CurrentTags() const
{
    if (!tagsDirty) return tagsCache;
    tagsCache.clear();
    bool inTag = false;
    std::string text;
    for (const Val& v : st.output) {
        if (v.t == Val::T::BeginTag) {
            if (inTag && !text.empty()) {
                tagsCache.push_back(CleanWhitespace(text));
                text.clear();
            }
            inTag = true;
        } else if (v.t == Val::T::EndTag) {
            // The test is on the raw text: a tag of spaces alone is kept as an empty string, while
            // one with no text adds nothing.
            if (!text.empty()) {
                tagsCache.push_back(CleanWhitespace(text));
                text.clear();
            }
            inTag = false;
        } else if (inTag) {
            if (v.t == Val::T::Str) text += v.s;
        } else if (v.t == Val::T::Tag) {
            // A ready-made tag goes in as it is, without white-space cleaning, and only when it
            // stands outside a begin and end pair.
            if (!v.s.empty()) tagsCache.emplace_back(v.s);
        }
    }
    if (!text.empty()) tagsCache.push_back(CleanWhitespace(text));
    piecesWalked += st.output.size();
    for (const std::string& tag : tagsCache) ChargeChars(tag.size());
    tagsDirty = false;
    return tagsCache;
}

// CurrentTags().size() without building the tags: the lookahead asks after every step.
size_t Story::Impl::CurrentTagCount() const
{
    // A tag list that is up to date already has the answer; otherwise the count has its own flag
    // and saved scan.
    if (!tagsDirty) return tagsCache.size();
    if (!tagCountDirty) return tagCount;
    TextScan& scan = textScan;
    if (!scan.tagValid || scan.tagPieces > st.output.size()) {
        scan.tagPieces = 0;
        scan.tagInTag = false;
        scan.tagHasText = false;
        scan.tagCount = 0;
        scan.tagValid = true;
    }
    size_t count = scan.tagCount;
    bool inTag = scan.tagInTag;
    bool hasText = scan.tagHasText;
    for (size_t k = scan.tagPieces; k < st.output.size(); ++k) {
        const Val& v = st.output[k];
        if (v.t == Val::T::BeginTag) {
            if (inTag && hasText) ++count;
            hasText = false;
            inTag = true;
        } else if (v.t == Val::T::EndTag) {
            if (hasText) ++count;
            hasText = false;
            inTag = false;
        } else if (inTag) {
            // Mirrors the raw-text test in CurrentTags, so white space alone counts as text here
            // too. The two methods must change together or the count and the list disagree.
            if (v.t == Val::T::Str && !v.s.empty()) hasText = true;
        } else if (v.t == Val::T::Tag) {
            if (!v.s.empty()) ++count;
        }
    }
    piecesWalked += st.output.size() - scan.tagPieces;
    scan.tagPieces = st.output.size();
    scan.tagCount = count;
    scan.tagInTag = inTag;
    scan.tagHasText = hasText;
    // An open tag with text counts in the answer but not in scan.tagCount. After BeginTag and "x"
    // the saved count is 0 and the answer 1; a later EndTag makes the saved count 1, and the tag
    // is not counted twice.
    tagCount = count + (hasText ? 1 : 0);
    tagCountDirty = false;
    return tagCount;
}

// Cuts a string into at most five parts: leading spaces, a newline, the middle, a newline,
// trailing spaces. " \n hello\n" is pushed as " ", "\n", " hello" and "\n". Newlines inside the
// middle stay where they are.
void Story::Impl::PushToOutput(Val v)
{
    if (v.t == Val::T::Str) {
        // Split leading and trailing newlines off, so glue and trimming see them alone.
        std::string_view str = v.s;
        ChargeChars(str.size());
        long headFirst = -1, headLast = -1;
        for (size_t i = 0; i < str.size(); ++i) {
            char c = str[i];
            if (c == '\n') {
                if (headFirst == -1) headFirst = long(i);
                headLast = long(i);
            } else if (c == ' ' || c == '\t') {
                continue;
            } else {
                break;
            }
        }
        // The same search from the back. For a string of white space alone, both searches cover
        // the whole string and find the same newlines.
        long tailLast = -1, tailFirst = -1;
        for (size_t i = str.size(); i-- > 0;) {
            char c = str[i];
            if (c == '\n') {
                if (tailLast == -1) tailLast = long(i);
                tailFirst = long(i);
            } else if (c == ' ' || c == '\t') {
                continue;
            } else {
                break;
            }
        }
        if ((headFirst != -1 || tailLast != -1) && !(str.size() == 1 && str[0] == '\n')) {
            std::string_view partList[5];
            size_t partCount = 0;
            struct {
                std::string_view* list;
                size_t* count;
                void push_back(std::string_view v) { list[(*count)++] = v; }
            } parts{partList, &partCount};
            long innerStart = 0, innerEnd = long(str.size());
            if (headFirst != -1) {
                if (headFirst > 0) parts.push_back(str.substr(0, size_t(headFirst)));
                parts.push_back("\n");
                // Continues after the last leading newline, so several in a row become one.
                innerStart = headLast + 1;
            }
            if (tailLast != -1) innerEnd = tailFirst;
            if (innerEnd > innerStart) parts.push_back(str.substr(size_t(innerStart), size_t(innerEnd - innerStart)));
            // Without the comparison, a string of white space alone would push its newline twice.
            // For "\n\n", tailFirst is 0 and headLast is 1, so a single newline goes out.
            if (tailLast != -1 && tailFirst > headLast) {
                parts.push_back("\n");
                if (tailLast < long(str.size()) - 1) parts.push_back(str.substr(size_t(tailLast + 1)));
            }
            for (size_t k = 0; k < partCount; ++k) {
                std::string_view part = partList[k];
                Val piece = v; // shares the text it views
                piece.s = part;
                PushToOutputIndividual(std::move(piece));
            }
            return;
        }
    }
    // Whatever changes the output marks it dirty itself: a piece that is dropped
    // leaves the text as it was.
    PushToOutputIndividual(std::move(v));
}

// Decides whether one piece is kept. While trimming is on, after glue or at the start of a
// function's output, newlines are dropped and inline spaces kept, until visible text switches it
// off.
void Story::Impl::PushToOutputIndividual(Val v)
{
    bool include = true;
    if (v.t == Val::T::Glue) {
        // Glue removes the newlines behind it, then is stored itself so that newlines still to
        // come are dropped as well.
        TrimNewlinesFromOutputStream();
    } else if (v.t == Val::T::Str) {
        long functionTrimIndex = -1;
        Element& current = st.CurrentElement();
        if (current.type == PushPop::Function) functionTrimIndex = current.functionStart;
        long glueTrimIndex = -1;
        // Glue counts only when it came after the latest string start. With glue at 4, a string
        // start at 7 and functionStart 5, the glue is ignored, and since 7 >= 5 function trimming
        // is off too.
        if (st.lastGlue > st.lastBeginString) {
            glueTrimIndex = st.lastGlue;
        } else if (st.lastBeginString >= 0 && st.lastBeginString >= functionTrimIndex) {
            functionTrimIndex = -1;
        }
        long trimIndex = -1;
        // Only whether trimIndex is -1 matters below; which of the two positions wins has no
        // effect.
        if (glueTrimIndex != -1 && functionTrimIndex != -1) trimIndex = std::min(functionTrimIndex, glueTrimIndex);
        else if (glueTrimIndex != -1) trimIndex = glueTrimIndex;
        else trimIndex = functionTrimIndex;
        if (trimIndex != -1) {
            if (v.IsNewline()) {
                include = false;
            } else if (v.IsNonWhitespace()) {
                if (glueTrimIndex > -1) RemoveExistingGlue();
                if (functionTrimIndex > -1) {
                    // A frame already cleared had every function frame below it
                    // cleared with it, and those cannot change while it is above.
                    st.Elements().FromTop([](Element& e) {
                        // Visible text also ends the trimming of the functions that called this
                        // one, down to the first frame that is not a function.
                        if (e.type != PushPop::Function || e.functionStart == -1) return false;
                        e.functionStart = -1;
                        return true;
                    });
                }
            }
        } else if (v.IsNewline()) {
            // Outside trimming, a newline is kept only after some string piece and never straight
            // after another newline, so blank lines do not build up.
            if (OutputStreamEndsInNewline() || !OutputStreamContainsContent()) include = false;
        }
    }
    if (include) {
        if (v.t == Val::T::Str && v.s.size() > kMaxStringLength) ThrowPlain("text output too long");
        if (st.output.size() >= kMaxOutputPieces) {
            ThrowPlain("a line grew past " + std::to_string(kMaxOutputPieces) + " pieces of output (a loop that never ends its line?)");
        }
        // The size before the push is the index the piece will get, so the markers must be set
        // first.
        if (v.t == Val::T::Glue) st.lastGlue = long(st.output.size());
        else if (v.t == Val::T::BeginString) st.lastBeginString = long(st.output.size());
        st.output.push_back(std::move(v));
        OutputAppended();
    }
}

// Walks back over white space and glue to the earliest newline, stopping at visible text or a
// control marker. From there on string pieces go and others stay in order: "a", " ", "\n", " ",
// glue becomes "a", " ", glue.
void Story::Impl::TrimNewlinesFromOutputStream()
{
    long removeFrom = -1;
    for (long i = long(st.output.size()) - 1; i >= 0; --i) {
        ++piecesWalked;
        const Val& o = st.output[size_t(i)];
        if (o.IsControl() || o.IsNonWhitespace()) break;
        if (o.IsNewline()) removeFrom = i;
    }
    if (removeFrom >= 0) {
        size_t w = size_t(removeFrom);
        for (size_t r = size_t(removeFrom); r < st.output.size(); ++r) {
            if (st.output[r].t != Val::T::Str) {
                if (w != r) st.output[w] = std::move(st.output[r]);
                ++w;
            }
        }
        st.output.resize(w);
        RescanMarkers(size_t(removeFrom));
    }
}

// Removes the glue back to the nearest control marker, once visible text has used it up. Walking
// backwards keeps the remaining indexes right after an erase, and first ends as the lowest index
// removed.
void Story::Impl::RemoveExistingGlue()
{
    bool removed = false;
    size_t first = 0;
    for (long i = long(st.output.size()) - 1; i >= 0; --i) {
        ++piecesWalked;
        const Val& o = st.output[size_t(i)];
        if (o.t == Val::T::Glue) {
            piecesWalked += st.output.size() - size_t(i);
            st.output.erase(st.output.begin() + i);
            removed = true;
            first = size_t(i);
        } else if (o.IsControl()) {
            break;
        }
    }
    if (removed) RescanMarkers(first);
}

// Spaces and glue after the newline are passed over, so "\n" followed by " " still counts. A
// control marker hides whatever lies before it.
bool Story::Impl::OutputStreamEndsInNewline() const
{
    // Every step asks; only a walk back over more than the last piece is charged.
    for (size_t i = st.output.size(); i-- > 0;) {
        if (i + 1 < st.output.size()) ++piecesWalked;
        const Val& o = st.output[i];
        if (o.IsControl()) break;
        if (o.t == Val::T::Str) {
            if (o.IsNewline()) return true;
            if (o.IsNonWhitespace()) break;
        }
    }
    return false;
}

// A string piece of spaces alone counts as content.
bool Story::Impl::OutputStreamContainsContent() const
{
    for (const Val& o : st.output) {
        ++piecesWalked;
        if (o.t == Val::T::Str) return true;
    }
    return false;
}

// Removes white space from the end of a function's output. It reads functionStart from the top
// frame, so that frame must still be on the stack.
void Story::Impl::TrimWhitespaceFromFunctionEnd()
{
    long start = st.CurrentElement().functionStart;
    // -1 means the function has already put out visible text, and the walk stops there at the
    // latest.
    if (start == -1) start = 0;
    for (long i = long(st.output.size()) - 1; i >= start; --i) {
        ++piecesWalked;
        const Val& o = st.output[size_t(i)];
        if (o.t != Val::T::Str) continue;
        // An empty string counts as inline white space, so it is removed too.
        if (o.IsNewline() || o.IsInlineWhitespace()) {
            st.output.erase(st.output.begin() + i);
            RescanMarkers(size_t(i));
        } else {
            break;
        }
    }
}

} // namespace ink
