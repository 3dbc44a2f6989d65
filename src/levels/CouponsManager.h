#pragma once
// Coupons that appear on the board. Only the board's call is here so far.
#include "platform/Behaviour.h"

class CouponsManager : public Behaviour {
public:
    static void TrySpawnCoupon();
};
