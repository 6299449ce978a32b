#pragma once
// A node whose key handling can be switched on and off and asked about, beside the engine's
// layers (which have the same two operations). TamoUtil::findAllKeyPadEnable collects both.

class TamoKeypadable {
  public:
    virtual ~TamoKeypadable() = default;
    virtual bool isKeypadEnabled() const = 0;
    virtual void setKeypadEnabled(bool enabled) = 0;
};
