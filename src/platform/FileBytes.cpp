#include "platform/FileBytes.h"

#include <cstdio>
#include <memory>

namespace pandal {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

template <typename Buffer> bool ReadWhole(const std::string& path, Buffer& out)
{
    out.clear();
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    // The size asked first is a hint: a file that grows or shrinks meanwhile is read as it is.
    std::size_t expected = 0;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0)
            expected = static_cast<std::size_t>(size);
        std::rewind(file.get());
    }
    // Straight into the buffer: read once, copied never.
    out.resize(expected);
    const std::size_t got = expected ? std::fread(out.data(), 1, expected, file.get()) : 0;
    out.resize(got);
    if (got == expected) {
        char chunk[1 << 12];
        for (std::size_t more; (more = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
            out.insert(out.end(), chunk, chunk + more);
    }
    if (std::ferror(file.get())) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) { return ReadWhole(path, out); }

bool ReadFileText(const std::string& path, std::string& out) { return ReadWhole(path, out); }

} // namespace pandal
