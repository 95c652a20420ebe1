#include "app/commands/search_frame.h"

#include "app/commands/command_context.h"
#include "app/desktop/error_text.h"
#include "app/desktop/prompter.h"
#include "app/session/history_session.h"
#include "app/session/session_warnings.h"
#include "app/widgets/busy_cursor.h"

namespace qudrim::app {

SearchAnswer runSearch(const CommandContext& context, const SearchRequest& request, const QString& refused,
                       const std::function<search::SearchOutcome()>& run)
{
    SearchAnswer answer;
    if (!historyOpenFor(context, refused))
        return answer;
    // The issue range must be two whole numbers before anything runs.
    if (!request.rangeFault.isEmpty()) {
        context.prompter.warning(context.window, inputErrorTitle(), request.rangeFault);
        answer.end = SearchAnswer::End::RangeRefused;
        return answer;
    }
    BusyCursor busy;
    search::SearchOutcome outcome = run();
    if (outcome.fault != search::SearchFault::None) {
        answer.end = SearchAnswer::End::Failed;
        answer.detail = QString::fromStdString(outcome.detail);
        answer.failure = outcome.failure;
        return answer;
    }
    answer.end = SearchAnswer::End::Shown;
    answer.result = std::make_shared<const search::SearchResult>(std::move(outcome.prepared.result));
    // The result shows as the command returns; its marks go into the table
    // once the window is idle.
    context.history.keepMarks(std::move(outcome.prepared.marks));
    return answer;
}

void reportSearchFailure(Prompter& prompter, QWidget* window, const HistorySession& history, const QString& detail,
                         store::Failure cause)
{
    prompter.warning(window, QStringLiteral("检索失败"),
                     QStringLiteral("检索没有能够完成，结果列表已清空。\n\n") +
                         failureAdvice(history, cause)
                             .value_or(QStringLiteral("请关闭可能正在使用历史数据库的其他程序，然后再检索一次。")),
                     detail);
}

}  // namespace qudrim::app
