#pragma once
// Fades of whole screens: every UI graphic on an object and its active
// descendants. Used together: set to 0 at once, then fade to 1.
class GameObject;

class CrossFadeExtensions {
  public:
    static void CrossFadeAlphaRecursively(GameObject& g, float alpha, float duration, bool ignoreTimeScale);
    static void SetAlphaRecursively(GameObject& c, float alpha);
};
