/*
 * Looks up the first light in the current engine's world, null without an engine, and lists its
 * settings for field visitors.
 */
#include "platform/render/Light.h"

#include "platform/core/FieldVisitor.h"
#include "platform/engine/Engine.h"

Light* Light::Main() {
    return Engine::HasCurrent() ? Engine::Current().world().FindFirst<Light>() : nullptr;
}

void Light::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambient", ambient);
    v.Field("shadowStrength", shadowStrength);
}
