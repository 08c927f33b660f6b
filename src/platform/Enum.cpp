/*
 * Turns a comma-separated list of names into a two-way lookup in which a name's position, counted
 * from 0, is its value.
 */
#include "platform/Enum.h"

namespace pandal {

EnumInfo::EnumInfo(const char* enumName, const char* memberList) : name(enumName)
{
    // The closing null also ends a name, and empty names take no number: "A, B,,C" gives 0, 1 and
    // 2.
    std::string current;
    for (const char* c = memberList;; ++c) {
        if (*c == ',' || *c == '\0') {
            if (!current.empty())
                members.push_back(current);
            current.clear();
            if (*c == '\0')
                break;
        } else if (*c != ' ' && *c != '\t' && *c != '\n') {
            current.push_back(*c);
        }
    }
}

std::string_view EnumInfo::NameOf(int value) const
{
    if (value < 0 || static_cast<size_t>(value) >= members.size())
        return {};
    return members[static_cast<size_t>(value)];
}

// The match is exact, case included; on failure value keeps what it held.
bool EnumInfo::ValueOf(std::string_view member, int& value) const
{
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == member) {
            value = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

} // namespace pandal
