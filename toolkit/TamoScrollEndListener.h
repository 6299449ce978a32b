#pragma once
// Told when a scroll view's inertia comes to rest on one axis.

class TamoScrollView;

class TamoScrollEndListener {
  public:
    virtual ~TamoScrollEndListener() = default;
    virtual void onHorizontalScrollEnd(TamoScrollView* view) = 0;
    virtual void onVerticalScrollEnd(TamoScrollView* view) = 0;
};
