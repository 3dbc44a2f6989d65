/*
 * Holds one skin's data as plain values with defaults and passes them by name to a FieldVisitor.
 */
#pragma once
// A brick skin: the texture, mesh, colours and per-brick behaviour shown on
// every ordinary brick while it is selected.
#include "platform/core/FieldVisitor.h"

#include <array>
#include <string>

struct BrickSkinProperties {
    enum class SkinType {
        Empty = -1,
        Normal = 0,
        MeshSkin = 1,
        SpecialSkin = 2,
        SpecialOffer = 3,
        Premium = 4
    };

    std::string texture;
    std::string uiSprite;
    std::string uiLockedSprite;
    // Channels run from 0 to 1: 46 of 255 is about 0.18 and 164 about 0.64, which with full blue
    // gives an opaque bright blue.
    Rgba particlesColor{46.0f / 255.0f, 164.0f / 255.0f, 1.0f, 1.0f};
    bool colorOnlyFinishHoleParticles = false;
    std::string mesh; // empty: none
    TemplateRef particlesPrefab;
    TemplateRef customActions;
    SkinType skinType = SkinType::Normal;
    int cost = 0;

    // A new member stays unknown to the visitor until it has a line here, and so keeps its
    // default.
    void Fields(FieldVisitor& v) {
        v.Field("texture", texture);
        v.Field("uiSprite", uiSprite);
        v.Field("uiLockedSprite", uiLockedSprite);
        v.Field("particlesColor", particlesColor);
        v.Field("colorOnlyFinishHoleParticles", colorOnlyFinishHoleParticles);
        v.Field("mesh", mesh);
        v.Field("particlesPrefab", particlesPrefab);
        v.Field("customActions", customActions);
        v.Field("skinType", skinType);
        v.Field("cost", cost);
    }
};
