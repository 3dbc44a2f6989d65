#pragma once
// Marks scene objects that belong to purchases; it has no state or steps.
#include "platform/core/Behaviour.h"

class NoIAPDisabler : public Behaviour {};
