/*
 * Loads a font asset's face on the first request and remembers the outcome, so a failure is logged
 * once and not retried.
 */
#include "platform/ui/Font.h"

#include "platform/Engine.h"
#include "platform/JsonQuote.h"
#include "platform/Log.h"
#include "platform/ui/FontFace.h"

namespace pandal {

PANDAL_REGISTER(Font, Asset) { type.Field("file", &Font::file); }

// Defined here, where FontFace is complete: the unique_ptr cannot destroy it from the header's
// forward declaration.
Font::Font() = default;
Font::~Font() = default;

const FontFace* Font::FaceAt(const std::string& path)
{
    // Later calls ignore path, even a different one.
    if (tried)
        return face.get();
    tried = true;
    std::string error;
    if (!IsSafeFontFile(file))
        error = "not a file name under fonts/";
    else if (path.empty())
        error = "no such file";
    else
        face = FontFace::Load(path, error);
    if (!face)
        Log::Write("Font " + QuoteText(id) + ": cannot load fonts/" + CutText(file) + ": " + error);
    return face.get();
}

bool IsSafeFontFile(const std::string& file) { return Engine::IsInsideName(file); }

} // namespace pandal
