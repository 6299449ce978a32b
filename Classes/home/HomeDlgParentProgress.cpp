/*
 * Builds a parent's view of progress: a paged list of songs with stars, scores and play counts,
 * and a bar chart of minutes played per day. On entry the rows are read once into mRows, and
 * turning a page only redraws from them. The chart is built on entry alone. Both builders empty
 * their layout node before filling it, and do nothing more when the layout lacks it.
 */
#include "home/HomeDlgParentProgress.h"

#include <algorithm>
#include <cmath>

#include "common/UserInfoManager.h"
#include "common/Util.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"

namespace {

const char* const kFont = "font_text.fnt";
constexpr float kRowPitch = 30.0f;
// Each level's x is a reference point: its stars sit 35 to the left and its scores start 5 to the
// right. For 330 that is 295 and 335, and a gentle score after its heart starts at 350.
constexpr float kLevelX[3] = {330.0f, 480.0f, 630.0f};
constexpr float kPlaysX = 770.0f;
constexpr float kScoreScale = 0.3f;

// The length of the UTF-8 letter that ends `text`.
std::size_t lastLetterSize(const std::string& text) {
    // Continuation bytes have the top bits 10, so the count goes back until it meets a byte
    // without them. For "é", bytes C3 A9, it passes A9, stops at C3 and returns 2. The text must
    // not be empty.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[text.size() - n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// anchorX says which part of the text x refers to: 0 its left edge, 0.5 its middle, 1 its right
// edge. It returns null, adding nothing, when the label cannot be made.
engine::LabelBMFont* addLabel(engine::Node* parent, const std::string& text, float x, float y, float scale,
                              float anchorX) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Point(anchorX, 0.5f));
    label->setScale(scale);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

}  // namespace

HomeDlgParentProgress::HomeDlgParentProgress() {
    addSelector("onBtnPrevPage:", engine::ControlHandler(this, &HomeDlgParentProgress::onBtnPrevPage));
    addSelector("onBtnNextPage:", engine::ControlHandler(this, &HomeDlgParentProgress::onBtnNextPage));
}

std::vector<HomeDlgParentProgress::Row> HomeDlgParentProgress::readRows() {
    std::vector<Row> rows;
    UserInfoManager* user = UserInfoManager::Inst();
    for (const Song::ItemInfo* item : GameDataManager::Inst()->getItemInfoList()) {
        if (!item) continue;
        Row row;
        row.songId = item->id;
        row.title = text("song_" + item->id, item->title);
        for (int level = 1; level <= 3; ++level) {
            // Clamped because the value becomes part of a picture name, "home_songitem_star0.png"
            // to "home_songitem_star3.png".
            row.stars[level - 1] = std::clamp(user->getStarRate(item->id.c_str(), level), 0, 3);
            auto found = item->levels.find(Song::Level(level));
            // A level without a chart keeps its stars but has no score to look up.
            if (found == item->levels.end()) continue;
            const std::string& chart = found->second.noteId;
            row.best[level - 1] =
                std::max(0, user->getHighScore(ParentSettings::highScoreId(chart, false).c_str()));
            row.gentleBest[level - 1] =
                std::max(0, user->getHighScore(ParentSettings::highScoreId(chart, true).c_str()));
        }
        row.plays = PlayRecords::playCount(item->id);
        rows.push_back(row);
    }
    // The most played songs come first; the stable sort keeps songs with equal counts in catalog
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.plays > b.plays; });
    return rows;
}

std::string HomeDlgParentProgress::fitTitle(const std::string& text, float width) {
    // This label is only a ruler: it is never added to a parent. Its content width does not
    // include the scale, hence the multiplication below.
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    if (!label) return text;
    auto shown = [&](const std::string& s) {
        label->setString(s);
        return label->getContentSize().width * kTitleScale;
    };
    if (shown(text) <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // Removes a whole letter, so a multi-byte one is never split, and then any spaces left
        // before the dots. If not even the dots fit, the loop ends with an empty cut and the
        // result is "..." alone.
        cut.erase(cut.size() - lastLetterSize(cut));
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        if (shown(cut + "...") <= width) break;
    }
    return cut + "...";
}

std::vector<int> HomeDlgParentProgress::readMinutes() {
    std::vector<int> minutes;
    // Rounded to the nearest minute: 29 seconds give 0, 89 give 1 and 90 give 2. The order is that
    // of lastDays, which buildChart relies on to pair minutes with days.
    for (int day : PlayRecords::lastDays(kDays))
        minutes.push_back(int(std::lround(PlayRecords::secondsPlayedOn(day) / 60.0)));
    return minutes;
}

void HomeDlgParentProgress::buildList() {
    engine::Node* list = getNode("mNodeList");
    if (!list) return;
    list->removeAllChildrenWithCleanup(true);
    const int pages = getPageCount();
    for (const char* name : {"mBtnPrevPage", "mBtnNextPage"})
        if (auto found = getButtonMap().find(name); found != getButtonMap().end() && found->second)
            found->second->setVisible(pages > 1);
    setLabel("mLbPage",
             pages > 1 ? std::to_string(mPage + 1) + " / " + std::to_string(pages) : std::string());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::vector<const Row*> rows = pageRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = *rows[i];
        // Rows run downwards from the list node's origin: the first is at 0, the third at -60.
        const float y = -kRowPitch * float(i);
        // One size for every title; one too long for its column is cut short.
        addLabel(list, fitTitle(row.title, kTitleWidth), 0.0f, y, kTitleScale, 0.0f);
        for (int level = 0; level < 3; ++level) {
            const std::string frame = "home_songitem_star" + std::to_string(row.stars[level]) + ".png";
            if (engine::SpriteFrame* picture = frames->findSpriteFrame(frame)) {
                engine::Sprite* stars = engine::Sprite::createWithSpriteFrame(picture);
                stars->setScale(0.42f);
                stars->setPosition(kLevelX[level] - 35.0f, y);
                list->addChild(stars);
            }
            // The best score; a gentle best under it after the gentle heart, or alone in its place.
            const int best = row.best[level], gentle = row.gentleBest[level];
            const float x = kLevelX[level] + 5.0f;
            // With neither score above 0 a plain 0 is written, so the column is not left blank.
            // With both, the two lines sit 7 above and 7 below the row's middle.
            if (best > 0 || gentle == 0)
                addLabel(list, Util::convertToMoney(std::to_string(best)), x, gentle > 0 ? y + 7.0f : y,
                         kScoreScale, 0.0f);
            if (gentle > 0) {
                const float gy = best > 0 ? y - 7.0f : y;
                if (engine::SpriteFrame* heart = frames->findSpriteFrame(kGentleMark)) {
                    engine::Sprite* mark = engine::Sprite::createWithSpriteFrame(heart);
                    mark->setScale(0.15f);
                    mark->setPosition(x + 6.0f, gy);
                    list->addChild(mark);
                }
                addLabel(list, Util::convertToMoney(std::to_string(gentle)), x + 15.0f, gy, kScoreScale,
                         0.0f);
            }
        }
        addLabel(list, std::to_string(row.plays), kPlaysX, y, kTitleScale, 1.0f);
    }
}

void HomeDlgParentProgress::buildChart() {
    engine::Node* chart = getNode("mNodeChart");
    // Cleared before the check for the node, so no bars from an earlier build stay listed when
    // there is no chart.
    mBars.clear();
    if (!chart) return;
    chart->removeAllChildrenWithCleanup(true);
    const std::vector<int> minutes = readMinutes();
    const std::vector<int> days = PlayRecords::lastDays(kDays);
    // At least 1, so that a stretch of days without play does not divide by zero below.
    const int most = std::max(1, *std::max_element(minutes.begin(), minutes.end()));
    const float pitch = kChartWidth / float(kDays);
    const float barWidth = pitch * 0.6f;
    for (int i = 0; i < kDays; ++i) {
        // Scaled to the busiest day: with 20 minutes as the most, a day of 10 gets half of
        // kChartHeight.
        const float height = kChartHeight * float(minutes[std::size_t(i)]) / float(most);
        const float x = pitch * (float(i) + 0.5f);
        const bool today = i == kDays - 1;
        // The last entry is drawn as today, in orange. A day without play still gets a strip 2
        // high, but no number above it.
        engine::LayerColor* bar = engine::LayerColor::create(
            today ? engine::Color4B(255, 160, 50, 255) : engine::Color4B(70, 160, 255, 255), barWidth,
            std::max(2.0f, height));
        bar->setPosition(x - barWidth / 2.0f, 0.0f);
        chart->addChild(bar);
        mBars.push_back(bar);
        if (minutes[std::size_t(i)] > 0)
            addLabel(chart, std::to_string(minutes[std::size_t(i)]), x, height + 14.0f, 0.36f, 0.5f);
        const int day = days[std::size_t(i)];
        // Only the last two decimal digits of the day number are shown, and a dash stands for a
        // value of 0 or less.
        addLabel(chart, day > 0 ? std::to_string(day % 100) : std::string("-"), x, -16.0f, 0.36f, 0.5f);
    }
}

std::vector<const HomeDlgParentProgress::Row*> HomeDlgParentProgress::pageRows() const {
    std::vector<const Row*> rows;
    // The pointers lead into mRows, so they must not be kept after mRows is filled again. The last
    // page may be shorter than kRows.
    for (std::size_t i = std::size_t(mPage) * kRows; i < mRows.size() && rows.size() < std::size_t(kRows);
         ++i)
        rows.push_back(&mRows[i]);
    return rows;
}

std::vector<std::string> HomeDlgParentProgress::getShownSongs() const {
    std::vector<std::string> shown;
    for (const Row* row : pageRows())
        shown.push_back(row->songId);
    return shown;
}

int HomeDlgParentProgress::getPageCount() const {
    // Rounds up, so one song beyond a full page adds a page. An empty list still counts as one
    // page, which keeps the page buttons from taking a remainder by zero.
    return std::max(1, int((mRows.size() + kRows - 1) / kRows));
}

void HomeDlgParentProgress::onBtnPrevPage(engine::Ref*, unsigned int) {
    // The count is added before 1 is taken away, so the page does not go negative: from page 0 of
    // 3 it is (0 + 3 - 1) % 3 = 2, the last.
    mPage = (mPage + getPageCount() - 1) % getPageCount();
    buildList();
}

void HomeDlgParentProgress::onBtnNextPage(engine::Ref*, unsigned int) {
    mPage = (mPage + 1) % getPageCount();
    buildList();
}

void HomeDlgParentProgress::onEnter() {
    HomeParentsDialog::onEnter();
    mRows = readRows();
    // Needs the new rows, since the page count comes from them; it pulls back a page number kept
    // from an earlier entry if the list is now shorter.
    mPage = std::min(mPage, getPageCount() - 1);
    buildList();
    buildChart();
}
