#pragma once
// Where a world's scenes and templates come from. The world only asks for
// them by name; reading files and building objects from them is the content
// library's business, which sits above the object model.
#include "platform/core/ContentError.h"

#include <string>

class GameObject;
class World;

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(const std::string& name) const = 0;
    // Builds every object of the scene into `world` as one build; on any
    // error nothing is built and the errors are returned.
    virtual ContentErrors BuildScene(World& world, const std::string& name) = 0;
    // The template's root object under `parent`, or null with the errors
    // appended to `errors`.
    virtual GameObject* BuildTemplate(World& world, const std::string& name, GameObject* parent,
                                      ContentErrors& errors) = 0;
};
