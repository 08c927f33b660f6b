#pragma once
// Where and why a content file was refused.
#include <string>

namespace pandal {

struct LoadError {
    std::string file;
    std::string path; // JSON path, e.g. $.objects[0].components[1].cityMap
    std::string message;

    std::string ToString() const
    {
        return file + ": " + (path.empty() ? std::string("$") : path) + ": " + message;
    }
};

} // namespace pandal
