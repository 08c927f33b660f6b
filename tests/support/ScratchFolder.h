#pragma once
// Throw-away folders under the system's temp folder. Each name carries the
// process id, so test programs run side by side never share a folder; the id
// is padded to one width so paths in messages are as long run after run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace pandal::test {

// "<temp>/<name>-<pid>", emptied, with the subfolders made.
inline std::filesystem::path ScratchFolder(const std::string& name, std::initializer_list<const char*> subfolders = {})
{
    const std::string pid = std::to_string(getpid());
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::string(12 - pid.size(), '0') + pid);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* sub : subfolders)
        std::filesystem::create_directories(dir / sub);
    return dir;
}

// A content folder of the running test's own, "<prefix><test name>-<pid>",
// with scenes/, assets/ and prefabs/; removed after the test.
class ScratchContentTest : public ::testing::Test {
protected:
    explicit ScratchContentTest(std::string prefix) : prefix(std::move(prefix)) {}
    void SetUp() override
    {
        dir = ScratchFolder(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                            {"scenes", "assets", "prefabs"});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    std::filesystem::path dir;

private:
    std::string prefix;
};

} // namespace pandal::test
