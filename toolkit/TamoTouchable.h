#pragma once
// A node whose touch handling can be switched on and off and asked about, beside the engine's
// layers (which have the same two operations). TamoUtil::findAllTouchEnable collects both.

class TamoTouchable {
  public:
    virtual ~TamoTouchable() = default;
    virtual bool isTouchEnabled() const = 0;
    virtual void setTouchEnabled(bool enabled) = 0;
};
