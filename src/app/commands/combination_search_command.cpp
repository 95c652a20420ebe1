// "组合检索(&G)": the combination search over every combination of the
// chosen size, for both result grids. It reads the positions of the last
// position search, which come with its request.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/commands/search_frame.h"
#include "combination/combination_search.h"

namespace qudrim::app {

void searchCombinations(const CommandContext& context, const SearchRequest& request,
                        std::function<void(const SearchAnswer&)> answer)
{
    runSearch(
        context, request, QStringLiteral("组合检索无法进行"),
        [options = request.options](history::HistoryConnection& connection) {
            return combination::combinationSearch(connection.store(), options, connection.columnCache());
        },
        std::move(answer));
}

}  // namespace qudrim::app
