/*
 * Builds, prints and compares the values that cross the story API. Each factory sets the kind and
 * the one field that kind uses, leaving the rest at their defaults; printing and comparing then
 * switch on the kind and read just the matching fields. Lists have no factory here, so their items
 * are filled in directly.
 */
#include "ink/NumberText.h"
#include "ink/Story.h"

#include <algorithm>

namespace ink {

Value Value::Int(int v)
{
    Value value;
    value.kind = Kind::Int;
    value.intValue = v;
    return value;
}

Value Value::Float(float v)
{
    Value value;
    value.kind = Kind::Float;
    value.floatValue = v;
    return value;
}

Value Value::Bool(bool v)
{
    Value value;
    value.kind = Kind::Bool;
    value.boolValue = v;
    return value;
}

Value Value::String(std::string v)
{
    Value value;
    value.kind = Kind::String;
    value.text = std::move(v);
    return value;
}

// Shares the text field with String, so the kind alone tells a path from plain text.
Value Value::DivertTarget(std::string path)
{
    Value value;
    value.kind = Kind::DivertTarget;
    value.text = std::move(path);
    return value;
}

std::string Value::ToString() const
{
    switch (kind) {
    case Kind::Null: return "";
    case Kind::Int: return NumberToText(intValue);
    case Kind::Float: return NumberToText(floatValue);
    case Kind::Bool: return boolValue ? "true" : "false";
    case Kind::String: return text;
    case Kind::DivertTarget: return "DivertTargetValue(" + text + ")";
    case Kind::List: {
        // Printed in value order, ties broken by the list's name, as the story prints them.
        std::vector<const ListItem*> ordered;
        for (const ListItem& item : listItems) ordered.push_back(&item);
        // Sorts pointers, so listItems keeps its own order. With red = 2 and blue = 1 from one
        // list, the result is "blue, red"; an empty list prints as an empty string.
        std::stable_sort(ordered.begin(), ordered.end(), [](const ListItem* a, const ListItem* b) {
            if (a->value != b->value) return a->value < b->value;
            return a->originName < b->originName;
        });
        std::string out;
        for (size_t i = 0; i < ordered.size(); ++i) {
            if (i > 0) out += ", ";
            out += ordered[i]->itemName;
        }
        return out;
    }
    }
    return "";
}

bool Value::operator==(const Value& other) const
{
    // Nothing is coerced: Int 1 and Float 1.0 differ.
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Null: return true;
    case Kind::Int: return intValue == other.intValue;
    case Kind::Float: return floatValue == other.floatValue;
    case Kind::Bool: return boolValue == other.boolValue;
    case Kind::String:
    case Kind::DivertTarget: return text == other.text;
    case Kind::List: {
        // With equal sizes and no repeated items, finding each item on the other side is enough,
        // whatever the order. Items match by list and item name; their numbers and listOrigins are
        // not compared.
        if (listItems.size() != other.listItems.size()) return false;
        for (const ListItem& item : listItems) {
            bool found = false;
            for (const ListItem& o : other.listItems) {
                if (o.originName == item.originName && o.itemName == item.itemName) found = true;
            }
            if (!found) return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace ink
