// The window's commands, each in a file of its own. A command asks the user
// what it needs, runs its command of the core with the finished request on
// the history's thread (HistorySession::run), where the history follows
// what changed, and, once the answer is back on the window's thread, words
// what failed; what the panels are to show next it gives to the window's
// answer. The window runs one only in its turn, after the history settled
// (frmMain::command).
#pragma once

#include "app/commands/search_request.h"
#include "app/commands/typed_entry.h"
#include "domain/attribute_kind.h"
#include "history/workbook.h"

#include <cstdint>
#include <functional>
#include <optional>

class QDate;
class QString;

namespace qudrim::app {

class SettingsStore;
struct CommandContext;
struct ImportPace;

// A draw completed in the entry boxes: stored after the last draw when it
// is one, under the issue shown as it was typed; `answer` once it is
// stored (the list and the next issue show it by then), or why not.
void storeTypedDraw(const CommandContext& context, const TypedEntry& entry, const CodeBases& bases,
                    std::function<void(const TypedDrawAnswer&)> answer);

// "检索(&S)" and "组合检索(&G)": the search worked out on the history, its
// marks written after its result has gone to `answer`.
void searchPositions(const CommandContext& context, const SearchRequest& request,
                     std::function<void(const SearchAnswer&)> answer);
void searchCombinations(const CommandContext& context, const SearchRequest& request,
                        std::function<void(const SearchAnswer&)> answer);

// "读取历史号文本(&W)": replaces the history by a history text file. A first
// line without an issue comes after `nextIssue`; a long import shows its
// progress, with Cancel, at the `pace` given.
void importHistoryFile(const CommandContext& context, int32_t nextIssue, const CodeBases& bases,
                       const ImportPace& pace);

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
// What a grid shows (`texts`, made off the window's thread from what the
// grid shows, which never changes) as the workbook `fileName` in the
// program folder, opened in the spreadsheet program.
void exportGrid(const CommandContext& context, std::function<history::TextTable()> texts, const char* fileName);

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
