// The window's commands, each in a file of its own. A command asks the user
// what it needs, runs its command of the core on the history with the
// finished request, tells the history what changed (which brings the list,
// the next issue and the panel up to date) and words what failed; what the
// panels are to show next it returns to the window. The window runs one
// only after frmMain::beforeCommand.
#pragma once

#include "app/commands/search_request.h"
#include "app/commands/typed_entry.h"
#include "domain/attribute_kind.h"

#include <cstdint>
#include <optional>

class QAbstractItemModel;
class QDate;
class QString;

namespace qudrim::app {

class SettingsStore;
struct CommandContext;
struct ImportPace;

// A draw completed in the entry boxes: stored after the last draw when it
// is one, under the issue shown as it was typed.
TypedDrawAnswer storeTypedDraw(const CommandContext& context, const TypedEntry& entry, const CodeBases& bases);

// "检索(&S)" and "组合检索(&G)": the search worked out on the history, its
// marks kept to be written once the window is idle.
SearchAnswer searchPositions(const CommandContext& context, const SearchRequest& request);
SearchAnswer searchCombinations(const CommandContext& context, const SearchRequest& request);

// "读取历史号文本(&W)": replaces the history by a history text file. A first
// line without an issue comes after `nextIssue`; a long import shows its
// progress, with Cancel, at the `pace` given.
void importHistoryFile(const CommandContext& context, int32_t nextIssue, const CodeBases& bases, const ImportPace& pace);

// "历史号在线更新(&O)": brings the history up to date from the results site,
// up to the year of `today`.
void updateOnline(const CommandContext& context, SettingsStore& settings, int16_t yearsKept, const CodeBases& bases,
                  const QDate& today);

// "删除到选定期(&D)" and "删除最后指定数量期历史(&E)": keeps the draws up to an
// issue, or all but the last ones, rebuilding the history from "lsbf.txt".
void trimToIssue(const CommandContext& context, int32_t nextIssue, const CodeBases& bases);
void trimLastDraws(const CommandContext& context, int32_t nextIssue, const CodeBases& bases);

// "删除最后历史(&D)": deletes the newest draw, asking nothing.
void deleteLastDraw(const CommandContext& context);
// "清空历史号码(&C)": empties the history after a question.
void clearHistory(const CommandContext& context);
// Its question; a trim that would keep no draw asks it too. True for OK.
bool confirmClearing(const CommandContext& context);

// "历史号码导出文本文件(&O)": the history as a text file, opened in the editor.
void exportHistoryText(const CommandContext& context);
// What a grid shows (its model) as the workbook `fileName` in the program
// folder, opened in the spreadsheet program; `busyWhileCopying` shows the
// busy cursor while the grid's texts are copied.
void exportGrid(const CommandContext& context, const QAbstractItemModel& grid, const char* fileName,
                bool busyWhileCopying);

// The settings menu's code-base entries: the code base `which` (0 zodiac
// SxIni, 1 segment DsIni, 2 wave colour BsIni) counts from `index` (0 or 1)
// from now on; rows already stored keep their codes.
void saveCodeBase(SettingsStore& settings, int which, int index);
// "历史号码更新检索年(&Y)": the years of history the online update keeps,
// asked until the answer is one, and kept; none when the user cancels.
std::optional<int16_t> chooseYearsKept(const CommandContext& context, SettingsStore& settings, int16_t yearsKept);
// "软件服务主页(&P)", "软件介绍说明(&R)", "软件演示说明录像下载(&D)": the help
// page `fileName` shipped beside the program, in the web browser.
void openHelpPage(const CommandContext& context, const QString& fileName);

}  // namespace qudrim::app
