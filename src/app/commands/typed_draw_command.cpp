// A draw typed into the entry boxes, complete: checked and stored after the
// last draw, under the issue the user saw while typing it, or under none.
// What was typed stays in the boxes whenever nothing is stored.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/entry_fault_text.h"
#include "app/desktop/error_text.h"
#include "app/desktop/prompter.h"
#include "app/session/history_session.h"
#include "app/session/session_warnings.h"
#include "draw/draw_entry.h"
#include "history/typed_draw.h"

namespace qudrim::app {

void storeTypedDraw(const CommandContext& context, const TypedEntry& entry, const CodeBases& bases,
                    std::function<void(const TypedDrawAnswer&)> answer)
{
    Prompter& prompter = context.prompter;
    HistorySession& history = context.history;
    // Should another program have changed the history while the draw was
    // typed, the issue shown now follows the last draw the database holds,
    // and the draw, typed for the issue shown before, is not stored under
    // another one without a word.
    if (entry.issue != entry.shownIssue) {
        prompter.warning(context.window, issueMovedTitle(),
                         issueMovedText(entry.shownIssue.trimmed(), entry.issue.trimmed()));
        // Typing the special number again stores the draw under the issue shown now.
        answer({false, 7});
        return;
    }
    std::optional<int32_t> lastIssue;
    if (const DrawRow* last = history.view().last())
        lastIssue = last->issue;

    // Without the database nothing can be stored; what was typed stays.
    const QString refused = QStringLiteral("第 %1 期的号码无法保存，输入框中的号码保持不变").arg(entry.issue.trimmed());
    if (!historyWritableFor(context, refused)) {
        answer({});
        return;
    }

    const draw::EntryCheck check = draw::checkEntry(entry.boxes, entry.issue.toStdString(), lastIssue);
    if (!check.draw) {
        prompter.warning(context.window, inputErrorTitle(), entryFaultText(check));
        answer({false, check.faultyBox});
        return;
    }

    const draw::DrawInput typed = *check.draw;
    history.run(
        [typed, bases](history::HistoryConnection& connection) {
            const history::TypedDrawOutcome outcome = history::storeTypedDraw(connection.store(), typed, bases);
            if (outcome.fault == history::TypedDrawFault::None)
                connection.changed(HistoryChange::appendedDraws(1));
            return outcome;
        },
        [context, typed, answer = std::move(answer)](const history::TypedDrawOutcome& outcome) {
            if (outcome.fault == history::TypedDrawFault::None) {
                // The list and the next issue show the draw by now.
                answer({true, std::nullopt});
                return;
            }
            // The database refused the row: nothing changes, nothing is lost.
            context.prompter.warning(
                context.window, QStringLiteral("保存失败"),
                QStringLiteral(
                    "第 %1 期的历史号码没有能够保存到历史数据库，历史记录没有改变，输入框中的号码保持不变。\n\n")
                        .arg(typed.issue) +
                    failureAdvice(context.history, outcome.failure)
                        .value_or(
                            QStringLiteral("请关闭可能正在使用历史数据库的其他程序，然后重新输入特码，再保存一次。")),
                QString::fromStdString(outcome.detail));
            answer({});
        });
}

}  // namespace qudrim::app
