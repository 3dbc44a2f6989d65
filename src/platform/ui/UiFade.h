#pragma once
// Fades of whole UI subtrees: every graphic on an object and its active
// descendants (inactive ones are left as they are).
class GameObject;

namespace UiFade {
void CrossFadeAlphaRecursively(GameObject& root, float alpha, float duration, bool ignoreTimeScale);
void SetAlphaRecursively(GameObject& root, float alpha);
} // namespace UiFade
