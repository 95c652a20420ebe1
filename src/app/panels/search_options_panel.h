// The option frames of the searches: 检索位选择, 检索期选择 (with the N box),
// 号码序选择, 组合组位检索 (pool, size and "组合检索(&G)"), 检索起止期数 (the
// issue range), 搜索类型选择, 结果类型选择 and 结果统计选择. Each handler sets its
// option, saves it at once and refreshes what depends on it; the panel
// builds each search's request from the options and the issue range.
#pragma once

#include "app/commands/search_request.h"
#include "app/panels/search_option_state.h"
#include "app/widgets/lost_focus.h"

#include <QList>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QPushButton;

namespace qudrim::app {

class HistorySession;
class SettingsStore;

class SearchOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    SearchOptionsPanel(const HistorySession& history, SettingsStore& settings, QWidget* parent = nullptr);
    ~SearchOptionsPanel() override;

    const SearchOptionState& state() const { return s_; }
    // "组合检索(&G)", which stands in the frame of the combination's options.
    QPushButton* Command2() const;
    // The frames row by row, each top to bottom and left to right.
    QList<QWidget*> tabOrder() const;

    // Start-up: every option from the settings, in the order the window
    // loads them; selecting a button runs its handler as a click does.
    void loadSettings();
    // The range from the first draw with a compared draw to the last one.
    void showWholeRange();
    // The end of the range at the last stored draw.
    void showRangeEnd();

    // The request of the position search over `positions`, and of the
    // combination search over the positions of the last position search: the
    // options with the panel's values and the code bases in force, over the
    // issue range the user typed, or why the range is refused.
    SearchRequest positionRequest(const draw::PanelState& panel, const ByPosition<bool>& positions,
                                  const CodeBases& bases) const;
    SearchRequest combinationRequest(const draw::PanelState& panel, const CodeBases& bases) const;
    // A position search ran (whether it then succeeded or failed): the
    // combination search reads its positions from now on.
    void keepSearchPositions(const ByPosition<bool>& positions) { bolWei_ = positions; }
    // The positions the last position search chose (all false before the first).
    const ByPosition<bool>& lastSearchPositions() const { return bolWei_; }
    // The range refused: the box to correct in the focus, its text selected.
    void selectRangeBox(int box);

    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Option4_Click(int index);
    void Option6_Click(int index);
    void Check2_LostFocus();
    void Combo1_LostFocus();
    void MaskEdBox2_LostFocus();
    // Runs the lost-focus handler of `box` (or of the box it lies in) when
    // it is one of the panel's boxes; false otherwise.
    bool runBoxHandler(QObject* box);

signals:
    // The base draw or the search type changed: the panel refresh runs.
    void baseDrawChanged();

private:
    struct Controls;

    void createControls();
    // The digit the N box holds; none while it shows only its prompt.
    std::optional<int16_t> digitInNBox() const;
    int searchRangeOffset() const;
    void resetSearchRangeStart();
    SearchRequest request(search::Search search, const draw::PanelState& panel, const ByPosition<bool>& positions,
                          const CodeBases& bases) const;

    std::unique_ptr<Controls> c_;
    const HistorySession& history_;
    SettingsStore& settings_;
    SearchOptionState s_;
    ByPosition<bool> bolWei_;
    LostFocusWatcher lostFocus_;
};

}  // namespace qudrim::app
