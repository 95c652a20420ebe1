// "检索(&S)": the position search over the positions ticked on the page in
// force, for both result grids.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/search_frame.h"
#include "search/position_search.h"

namespace qudrim::app {

void searchPositions(const CommandContext& context, const SearchRequest& request,
                     std::function<void(const SearchAnswer&)> answer)
{
    runSearch(
        context, request, QStringLiteral("检索无法进行"),
        [options = request.options](history::HistoryConnection& connection) {
            return search::positionSearch(connection.store(), options, connection.columnCache());
        },
        std::move(answer));
}

}  // namespace qudrim::app
