#include "presentation/RandomMaterialTexture.h"

void RandomMaterialTexture::SetTexture(int /*index*/) {}
