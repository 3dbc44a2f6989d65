#include "presentation/CamFOV.h"

void CamFOV::UpdateFOVArea(Vec2 /*cornerBounds*/) {}
