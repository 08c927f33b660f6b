#pragma once
// Where the one saved festival is kept: a folder on the desktop and headless,
// the browser's storage on the web. A write replaces the last good save only
// once it is whole; a save found bad is kept aside (not read again, not lost)
// until the next write.
#include <memory>
#include <string>

namespace pandal {

class SaveStore {
public:
    virtual ~SaveStore() = default;
    // False when there is none or it cannot be read (why says which).
    virtual bool Read(std::string& bytes, std::string& why) const = 0;
    virtual bool Write(const std::string& bytes, std::string& why) = 0;
    // The save kept is these bytes (read before); a store may know it without reading them again.
    virtual bool Holds(const std::string& bytes) const
    {
        std::string now, why;
        return Read(now, why) && now == bytes;
    }
    // Removes the save (and what was kept aside).
    virtual void Clear() = 0;
    // Moves the save aside, under another name.
    virtual void KeepAside() = 0;
};

// A folder: "festival.save", written through "festival.save.tmp", kept aside as "festival.bad".
std::unique_ptr<SaveStore> MakeFolderSaveStore(const std::string& folder);

} // namespace pandal
