#pragma once
// The point-charge effect beside the balance: its look and its "Default Timeline" come from its
// layout; the home screen hides it on entry and runs the timeline when points are awarded.

#include "common/GameObject.h"

class CommonChargePoint : public GameObject {
  public:
    ENGINE_CREATE_FUNC(CommonChargePoint)

  protected:
    CommonChargePoint() = default;
};
