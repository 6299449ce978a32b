#pragma once
// A cell of a TamoTableView: a plain node that knows which index of the table it shows.

#include "engine/scene/Node.h"

class TamoTableViewCell : public engine::Node {
  public:
    // The index of a cell that shows nothing.
    static constexpr unsigned int kInvalidIndex = static_cast<unsigned int>(-1);

    static TamoTableViewCell* create();

    unsigned int getIdx() const { return mIdx; }
    void setIdx(unsigned int index) { mIdx = index; }
    // Back to no index (the table does this when it recycles the cell).
    void reset() { mIdx = kInvalidIndex; }

    // Cells sort by their index.
    bool operator<(const TamoTableViewCell& other) const { return mIdx < other.mIdx; }

  protected:
    TamoTableViewCell() = default;

  private:
    unsigned int mIdx = kInvalidIndex;
};
