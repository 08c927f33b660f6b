#pragma once
// A font asset: a TrueType file under content/fonts/. The face is read the
// first time a label needs it and kept; a file that cannot be read is refused
// once, with one log line naming it, and its labels show nothing.
#include <memory>
#include <string>

#include "platform/Asset.h"
#include "platform/Reflect.h"

namespace pandal {

class FontFace;

class Font final : public Asset {
    PANDAL_TYPE(Font)
    Font();
    ~Font() override;

    std::string file; // under content/fonts/

    // The face, loading it from path on first use. Null once loading has failed.
    const FontFace* FaceAt(const std::string& path);
    bool Tried() const { return tried; }
    const FontFace* LoadedFace() const { return face.get(); }

private:
    std::unique_ptr<FontFace> face;
    bool tried = false;
};

// A name for a file under content/fonts/ that stays there (the engine's one rule for content names).
bool IsSafeFontFile(const std::string& file);

} // namespace pandal
