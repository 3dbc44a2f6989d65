#pragma once
// Every behaviour of the engine layer (colliders, rigid body, camera, light,
// meshes, animation, particles, UI toolkit, audio), under its class name.
// Safe to call more than once.
void RegisterPlatformBehaviours();
