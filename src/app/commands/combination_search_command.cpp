// "组合检索(&G)": the combination search over every combination of the
// chosen size, for both result grids. It reads the positions of the last
// position search, which come with its request.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/search_frame.h"
#include "app/session/history_session.h"
#include "combination/combination_search.h"

namespace qudrim::app {

SearchAnswer searchCombinations(const CommandContext& context, const SearchRequest& request)
{
    return runSearch(context, request, QStringLiteral("组合检索无法进行"), [&] {
        return combination::combinationSearch(context.history.store(), request.options, context.history.columnCache());
    });
}

}  // namespace qudrim::app
