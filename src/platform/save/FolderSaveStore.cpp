/*
 * Keeps one save as a file in a given folder. Write fills a temporary file and renames it over the
 * real one, so a failed write leaves the previous save in place. KeepAside moves the save to
 * another name, where Read no longer finds it, and the next successful Write removes that copy.
 * Read and Write report failure through why, while Clear and KeepAside ignore errors.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/FileBytes.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveStore.h"

namespace pandal {

namespace {

namespace fs = std::filesystem;

class FolderSaveStore final : public SaveStore {
public:
    explicit FolderSaveStore(const std::string& folder)
        : file(fs::path(folder) / "festival.save"), temporary(fs::path(folder) / "festival.save.tmp"),
          aside(fs::path(folder) / "festival.bad")
    {
    }

    bool Read(std::string& bytes, std::string& why) const override
    {
        std::error_code error;
        if (!fs::exists(file, error))
            return why = "there is no save", false;
        // The size is tested first, so an oversized file is never read into memory.
        const auto size = fs::file_size(file, error);
        if (error || size > SaveFile::kMaxBytes)
            return why = "the save is larger than " + std::to_string(SaveFile::kMaxBytes) + " bytes", false;
        if (!ReadFileText(file.string(), bytes))
            return why = "the save cannot be read", false;
        return true;
    }

    bool Write(const std::string& bytes, std::string& why) override
    {
        std::error_code error;
        // A failure here goes unchecked because opening the temporary file then fails too and is
        // reported below.
        fs::create_directories(file.parent_path(), error);
        {
            // The stream lives in its own block so that the file is closed before the rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Pushes out buffered bytes now, so that a full disk shows in the stream's state
            // before the old save is replaced.
            out.flush();
            if (!out)
                return why = "cannot write " + temporary.string(), false;
        }
        // The rename is the moment the new save replaces the old one: never half of it.
        fs::rename(temporary, file, error);
        if (error)
            return why = "cannot replace " + file.string() + ": " + error.message(), false;
        fs::remove(aside, error);
        return true;
    }

    void Clear() override
    {
        std::error_code error;
        fs::remove(file, error);
        fs::remove(temporary, error);
        fs::remove(aside, error);
    }

    void KeepAside() override
    {
        std::error_code error;
        fs::rename(file, aside, error);
    }

private:
    fs::path file, temporary, aside;
};

} // namespace

std::unique_ptr<SaveStore> MakeFolderSaveStore(const std::string& folder)
{
    return std::make_unique<FolderSaveStore>(folder);
}

} // namespace pandal
