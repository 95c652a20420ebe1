/*
 * Runs a search command in two steps: first the checks on the window's side, then the search
 * itself through the history session, whose answer comes back to the caller's callback.
 * reportSearchFailure words a failure for the user.
 */
#include "app/commands/search_frame.h"

#include "app/commands/command_context.h"
#include "app/desktop/error_text.h"
#include "app/desktop/prompter.h"
#include "app/session/history_session.h"
#include "app/session/session_warnings.h"

namespace qudrim::app {

void runSearch(const CommandContext& context, const SearchRequest& request, const QString& refused, SearchRun run,
               std::function<void(const SearchAnswer&)> answer)
{
    if (!historyOpenFor(context, refused)) {
        // A default answer is NotRun; historyOpenFor has already told the user.
        answer({});
        return;
    }
    // The issue range must be two whole numbers before anything runs.
    if (!request.rangeFault.isEmpty()) {
        context.prompter.warning(context.window, inputErrorTitle(), request.rangeFault);
        SearchAnswer refusedRange;
        // RangeRefused, unlike NotRun, tells the caller that the range box is to be corrected.
        refusedRange.end = SearchAnswer::End::RangeRefused;
        answer(refusedRange);
        return;
    }
    HistorySession& history = context.history;
    history.run(
        [run = std::move(run)](history::HistoryConnection& connection) {
            search::SearchOutcome outcome = run(connection);
            SearchAnswer a;
            // A failed search carries only its detail and failure for the message; no result and
            // no marks are kept.
            if (outcome.fault != search::SearchFault::None) {
                a.end = SearchAnswer::End::Failed;
                a.detail = QString::fromStdString(outcome.detail);
                a.failure = outcome.failure;
                return a;
            }
            a.end = SearchAnswer::End::Shown;
            a.result = std::make_shared<const search::SearchResult>(std::move(outcome.prepared.result));
            // The marks stay with the connection; writeMarksLater below starts writing them only
            // after the answer has been delivered.
            connection.keepMarks(std::move(outcome.prepared.marks));
            return a;
        },
        [&history, answer = std::move(answer)](const SearchAnswer& a) {
            // The result shows as the answer comes; its marks go into the
            // table meanwhile, with no command waiting for them.
            answer(a);
            if (a.end == SearchAnswer::End::Shown)
                history.writeMarksLater();
        });
}

void reportSearchFailure(Prompter& prompter, QWidget* window, const HistorySession& history, const QString& detail,
                         store::Failure cause)
{
    // failureAdvice may have nothing to say about the cause; the fallback then asks the user to
    // close other programs using the database and search again.
    prompter.warning(window, QStringLiteral("检索失败"),
                     QStringLiteral("检索没有能够完成，结果列表已清空。\n\n") +
                         failureAdvice(history, cause)
                             .value_or(QStringLiteral("请关闭可能正在使用历史数据库的其他程序，然后再检索一次。")),
                     detail);
}

}  // namespace qudrim::app
