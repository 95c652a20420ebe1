// "检索(&S)": the position search over the positions ticked on the page in
// force, for both result grids.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/search_frame.h"
#include "app/session/history_session.h"
#include "search/position_search.h"

namespace qudrim::app {

SearchAnswer searchPositions(const CommandContext& context, const SearchRequest& request)
{
    return runSearch(context, request, QStringLiteral("检索无法进行"), [&] {
        return search::positionSearch(context.history.store(), request.options, context.history.columnCache());
    });
}

}  // namespace qudrim::app
