/*
 * Registers the picture's toggle and its right-or-wrong flag as named fields.
 */
#include "puzzles/PuzzleImage.h"

namespace pandal {

PANDAL_REGISTER(PuzzleImage, Component)
{
    type.Field("correctToggle", &PuzzleImage::correctToggle).Field("isCorrectImage", &PuzzleImage::isCorrectImage);
}

} // namespace pandal
