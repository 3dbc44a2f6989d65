/*
 * Holds one skin's data and hands each member by reference to a visitor, under a key spelled like
 * the member.
 */
#pragma once
// A trail skin: the particle trail behind every moving brick.
#include "platform/core/FieldVisitor.h"

#include <array>
#include <string>

struct TrailSkinProperties {
    // A default-constructed record is Normal with cost 0, not Empty.
    enum class SkinType { Empty = -1, Normal = 0, Premium = 1 };

    std::string uiSprite;
    std::string uiLockedSprite;
    TemplateRef particlesPrefab;
    bool colored = false;
    SkinType skinType = SkinType::Normal;
    int cost = 0;

    // A member added above reaches no visitor until it is listed here too.
    void Fields(FieldVisitor& v) {
        v.Field("uiSprite", uiSprite);
        v.Field("uiLockedSprite", uiLockedSprite);
        v.Field("particlesPrefab", particlesPrefab);
        v.Field("colored", colored);
        v.Field("skinType", skinType);
        v.Field("cost", cost);
    }
};
