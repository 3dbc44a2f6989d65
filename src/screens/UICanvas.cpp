#include "screens/UICanvas.h"

void UICanvas::LevelFailed() {}
