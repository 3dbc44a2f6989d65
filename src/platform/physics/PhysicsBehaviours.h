#pragma once
// Colliders and the rigid body, under their class names.
void RegisterPhysicsBehaviours();
