// "历史号码导出文本文件(&O)": writes the history list as a text file of history
// lines in the program folder and opens it in the desktop's text editor.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/exported_file.h"
#include "app/desktop/file_paths.h"
#include "app/session/history_session.h"
#include "app/session/session_warnings.h"
#include "history/text_export.h"

namespace qudrim::app {

void exportHistoryText(const CommandContext& context)
{
    // Without the database the history is unknown, not empty.
    if (!historyOpenFor(context, QStringLiteral("历史号码无法导出")))
        return;
    // The history list shows exactly the read view, so its rows are the
    // lines; the view never changes, so the file is written off the window's
    // thread.
    context.history.run([view = context.history.sharedView(), folder = toPath(context.programFolder)](
                            history::HistoryConnection&) { return history::exportHistoryText(folder, view->rows()); },
                        [context, view = context.history.sharedView()](const history::ExportOutcome& outcome) {
                            if (outcome.fault != history::ExportFault::None) {
                                reportFailedExport(context.prompter, context.window,
                                                   QString::fromStdString(
                                                       history::historyTextFileName(view->last()->issue)),
                                                   QString::fromStdString(outcome.detail));
                                return;
                            }
                            // An empty history has no last issue to name a file after: nothing to do.
                            if (outcome.file)
                                showExportedFile(context.prompter, context.window, *outcome.file,
                                                 QStringLiteral("文本编辑器"));
                        });
}

}  // namespace qudrim::app
