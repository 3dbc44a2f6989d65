/*
 * Adds the render behaviours to the registry, pairing each class with a string spelled like its
 * name. It has to run before one of them can be found there by that name.
 */
#include "platform/render/RenderBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

void RegisterRenderBehaviours() {
    BehaviourRegistry::Add<Animator>("Animator");
    BehaviourRegistry::Add<Camera>("Camera");
    BehaviourRegistry::Add<Light>("Light");
    BehaviourRegistry::Add<MeshFilter>("MeshFilter");
    BehaviourRegistry::Add<MeshRenderer>("MeshRenderer");
    BehaviourRegistry::Add<ParticleSystem>("ParticleSystem");
}
