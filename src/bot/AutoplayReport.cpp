/*
 * Turns a run's figures into one line of JSON, its keys in the order they are set here.
 */
#include "bot/AutoplayReport.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace pandal {

std::string AutoplayReport::ToJson(bool withWall) const
{
    nlohmann::ordered_json json;
    json["strategy"] = AutoplayStrategyName(strategy);
    json["seed"] = seed;
    json["score"] = score;
    json["rewards"] = rewards;
    json["punishments"] = punishments;
    json["days"] = daysReached;
    json["steps"] = steps;
    json["frames"] = frames;
    if (withWall) {
        char text[32];
        // Rounded as text and parsed back, so the value stays a number: 12.34567 becomes 12.346.
        std::snprintf(text, sizeof text, "%.3f", wallSeconds);
        json["wallSeconds"] = std::stod(text);
    }
    json["result"] = reachedResult;
    return json.dump();
}

} // namespace pandal
