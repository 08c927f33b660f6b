#pragma once
// Sprite sheets: a PNG in content/art/ and, beside it, a small description
// that names the sprites cut from it. Each named sprite becomes a Sprite
// asset, referred to as "@id" like any other asset.
//
// content/art/city.sheet.json:
//   {
//     "image": "city.png",            optional; the sheet's own name + ".png"
//     "pixelsPerUnit": 64,            optional default for every sprite (100)
//     "sprites": [
//       {"id": "tree", "rectPosition": [0, 0], "rectSize": [32, 48], "pivot": [0.5, 0]},
//       {"id": "whole-city"}          no size: up to the picture's top-right
//     ]
//   }
// Rectangles are in pixels from the picture's bottom-left and must lie inside
// it; the fields are those of Sprite, and a sheet's sprite always has its
// rectSize filled in. Only the PNG's header is read here, to check it and the
// rectangles; the pixels are decoded when first drawn (TextureCache).
#include <string>
#include <vector>

#include "platform/LoadError.h"

namespace pandal {

class AssetDatabase;

class SpriteSheet {
public:
    // Every *.sheet.json of artDir; a sheet with any fault adds no sprite.
    static bool LoadAll(AssetDatabase& assets, const std::string& artDir, std::vector<LoadError>& errors);
    static bool Load(AssetDatabase& assets, const std::string& sheetFile, std::vector<LoadError>& errors);
};

} // namespace pandal
