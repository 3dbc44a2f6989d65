#pragma once
// A level draft from its rows, for the generator's tests: floor and brick
// rows as a level file spells them, with any other fields in `extra`.
#include "levelgen/LevelDraft.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

inline LevelDraft Draft(std::vector<std::string> floor, std::vector<std::string> bricks,
                        nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json j = extra.is_object() ? extra : nlohmann::json::object();
    j["scene"] = "Test draft";
    j["floor"] = floor;
    j["bricks"] = bricks;
    std::string error;
    auto draft = LevelDraft::FromJson(j, error);
    EXPECT_TRUE(draft) << error;
    return draft ? *draft : LevelDraft();
}
