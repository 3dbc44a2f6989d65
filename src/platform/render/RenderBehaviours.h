#pragma once
// Camera, light, meshes, animation and particles, under their class names.
void RegisterRenderBehaviours();
