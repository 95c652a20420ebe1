// The three grids as spreadsheet workbooks in the program folder, opened in
// the desktop's spreadsheet program: a double click on a grid, or
// "导出历史号码(&O)" of the history menu for the history list.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/exported_file.h"
#include "app/desktop/file_paths.h"
#include "app/session/history_session.h"
#include "history/workbook.h"

#include <QDir>

namespace qudrim::app {

void exportGrid(const CommandContext& context, std::function<history::TextTable()> texts, const char* fileName)
{
    const QString name = QString::fromUtf8(fileName);
    const std::filesystem::path file = toPath(QDir(context.programFolder).filePath(name));
    // The texts are made from what the grid shows, which never changes, and
    // the workbook written, off the window's thread.
    context.history.run([texts = std::move(texts),
                         file](history::HistoryConnection&) { return history::exportWorkbook(file, texts()); },
                        [context, name, file](const history::ExportOutcome& outcome) {
                            if (outcome.fault != history::ExportFault::None) {
                                reportFailedExport(context.prompter, context.window, name,
                                                   QString::fromStdString(outcome.detail));
                                return;
                            }
                            showExportedFile(context.prompter, context.window, file, QStringLiteral("电子表格程序"));
                        });
}

}  // namespace qudrim::app
