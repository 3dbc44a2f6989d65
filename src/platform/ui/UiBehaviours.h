#pragma once
// The UI toolkit's behaviours, under their class names.
void RegisterUiBehaviours();
