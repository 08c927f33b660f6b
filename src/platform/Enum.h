#pragma once
// Reflected enumerations: member names as spelled in the source, values from 0.
//   PANDAL_ENUM(TASK_STATUS, Running, RunningLate, Halted)
// declares `enum class TASK_STATUS` and the table that content files and the
// game's labels use to turn members into names and back.
#include <string>
#include <string_view>
#include <vector>

namespace pandal {

class EnumInfo {
public:
    EnumInfo(const char* name, const char* memberList);
    const std::string& Name() const { return name; }
    // Empty for a value outside the enumeration.
    std::string_view NameOf(int value) const;
    bool ValueOf(std::string_view member, int& value) const;
    const std::vector<std::string>& Members() const { return members; }

private:
    std::string name;
    std::vector<std::string> members;
};

} // namespace pandal

#define PANDAL_ENUM(Name, ...)                                                   \
    enum class Name : int { __VA_ARGS__ };                                       \
    inline const ::pandal::EnumInfo& EnumInfoOf(Name*)                           \
    {                                                                            \
        static const ::pandal::EnumInfo info(#Name, #__VA_ARGS__);               \
        return info;                                                             \
    }                                                                            \
    inline std::string_view EnumName(Name value)                                 \
    {                                                                            \
        return EnumInfoOf(static_cast<Name*>(nullptr)).NameOf(static_cast<int>(value)); \
    }
