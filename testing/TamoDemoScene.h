#pragma once
// A small scene that shows the toolkit at work: a scrolling table of song titles inside a framed
// clip layer. Drag the list, fling it, tap a row to pick it; the picked row turns gold. The
// titles are given by whoever builds the scene (the launcher passes the catalog's song titles).

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "toolkit/TamoTableView.h"

class TamoClipLayer;

class TamoDemoScene : public engine::Scene, public TamoTableViewDataSource, public TamoTableViewDelegate {
  public:
    static constexpr float kRowHeight = 72.0f;
    static constexpr float kListWidth = 560.0f;
    static constexpr float kListHeight = 432.0f;

    static TamoDemoScene* create(const std::vector<std::string>& titles);
    bool initWithTitles(const std::vector<std::string>& titles);

    TamoTableView* getTable() const { return mTable; }
    TamoClipLayer* getFrame() const { return mFrame; }
    // The picked row, or −1.
    int getSelectedIndex() const { return mSelected; }
    const std::string& getSelectedTitle() const;

    engine::Size cellSizeForTable(TamoTableView* table, unsigned int index) override;
    TamoTableViewCell* tableCellAtIndex(TamoTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(TamoTableView* table) override;

    void tableCellTouched(TamoTableView* table, TamoTableViewCell* cell) override;
    void tableCellHighlight(TamoTableView* table, TamoTableViewCell* cell) override;
    void tableCellUnhighlight(TamoTableView* table, TamoTableViewCell* cell) override;

  protected:
    TamoDemoScene() = default;
    // Paints a row for its index and state.
    void paintCell(TamoTableViewCell* cell, bool highlighted);

  private:
    std::vector<std::string> mTitles;
    TamoTableView* mTable = nullptr;  // a child (through the frame)
    TamoClipLayer* mFrame = nullptr;  // a child
    int mSelected = -1;
};
