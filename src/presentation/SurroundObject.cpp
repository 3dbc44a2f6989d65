#include "presentation/SurroundObject.h"

void SurroundObject::AddZOffset(float /*distance*/) {}
