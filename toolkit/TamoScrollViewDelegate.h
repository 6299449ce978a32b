#pragma once
// Told by a TamoScrollView whenever its content moves or zooms.

class TamoScrollView;

class TamoScrollViewDelegate {
  public:
    virtual ~TamoScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(TamoScrollView* view) = 0;
    virtual void scrollViewDidZoom(TamoScrollView* view) {}
};
