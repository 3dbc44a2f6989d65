#pragma once
// Makes the behaviours of this folder known to content by type name.
void RegisterPresentationBehaviours();
