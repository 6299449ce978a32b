#pragma once
// The progress page ("home_dlg_parent_progress.ccbi"), for a parent to read at a glance. Under
// "mNodeList", one row per song, the most played first, kRows to a page: its title (all at one
// size, a title too long for its column cut short with "..."), for each level the best stars and
// the best score, with the gentle best under it after the gentle heart (alone when there is only
// a gentle best), and how many times it was played to its end. With more songs than a page holds,
// "mBtnPrevPage" and "mBtnNextPage" turn the pages (round from the last to the first) and "mLbPage" says "2 /
// 3". Under "mNodeChart", a bar for each of the last kDays days, as high as the minutes played that day, with
// the minutes above and the day of the month below. Everything is drawn from the property store each time the
// page opens.

#include <string>
#include <vector>

#include "home/HomeParentsDialog.h"

class HomeDlgParentProgress : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgParentProgress)

    static constexpr const char* kLayoutFile = "home_dlg_parent_progress.ccbi";
    static constexpr int kRows = 7;
    static constexpr int kDays = 14;
    static constexpr float kChartWidth = 700.0f;
    static constexpr float kChartHeight = 120.0f;
    // Every title's scale, and the width a title may take.
    static constexpr float kTitleScale = 0.4f;
    static constexpr float kTitleWidth = 245.0f;
    // The picture that marks a gentle best (the result's gentle badge).
    static constexpr const char* kGentleMark = "parents_badge_gentle.png";

    // What one row shows, in the order of the page.
    struct Row {
        std::string songId;
        std::string title;
        int stars[3] = {0, 0, 0};       // easy, normal, hard
        int best[3] = {0, 0, 0};        // high scores
        int gentleBest[3] = {0, 0, 0};  // high scores of gentle plays
        int plays = 0;
    };
    // The rows of the catalog as stored now, most played first (equal counts in catalog order).
    static std::vector<Row> readRows();
    // Minutes played on each of the last kDays days, oldest first.
    static std::vector<int> readMinutes();

    // The bars drawn under "mNodeChart", oldest first.
    const std::vector<engine::Node*>& getBars() const { return mBars; }
    // The songs of the rows shown now, top first.
    std::vector<std::string> getShownSongs() const;
    // `text` as a title label shows it: whole when it fits `width` at kTitleScale, else cut short
    // (whole letters) with "..." after it.
    static std::string fitTitle(const std::string& text, float width);
    int getPage() const { return mPage; }
    int getPageCount() const;

    void onEnter() override;
    void onBtnPrevPage(engine::Ref* sender, unsigned int event);
    void onBtnNextPage(engine::Ref* sender, unsigned int event);

  protected:
    HomeDlgParentProgress();

  private:
    // The rows of the page shown now, top first.
    std::vector<const Row*> pageRows() const;
    void buildList();
    void buildChart();

    std::vector<Row> mRows;  // as read when the page opened
    int mPage = 0;
    std::vector<engine::Node*> mBars;  // children of the chart node
};
