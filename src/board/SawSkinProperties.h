#pragma once
// A saw skin: the saw models, cutting particles, sound and cutting speed.
#include "platform/core/FieldVisitor.h"

#include <string>

struct SawSkinProperties {
    std::string uiSprite;
    std::string uiLockedSprite;
    TemplateRef bigPrefab;
    TemplateRef smallPrefab;
    TemplateRef particlesPrefab;
    float sliceSpeed = 0.1f;
    float soundLoopTime = 0.25f;
    int cost = 0;
    std::string sliceSound; // clip name; empty keeps the current saw sound
    bool soundLooped = false;

    void Fields(FieldVisitor& v) {
        v.Field("uiSprite", uiSprite);
        v.Field("uiLockedSprite", uiLockedSprite);
        v.Field("bigPrefab", bigPrefab);
        v.Field("smallPrefab", smallPrefab);
        v.Field("particlesPrefab", particlesPrefab);
        v.Field("sliceSpeed", sliceSpeed);
        v.Field("soundLoopTime", soundLoopTime);
        v.Field("cost", cost);
        v.Field("sliceSound", sliceSound);
        v.Field("soundLooped", soundLooped);
    }
};
