// What both search commands share: the frame a search runs in, and the
// message when a search, or the writing of its marks, failed.
#pragma once

#include "app/commands/search_request.h"
#include "history/history_connection.h"
#include "search/search_outcome.h"
#include "store/database.h"

#include <QString>

#include <functional>

class QWidget;

namespace qudrim::app {

class HistorySession;
class Prompter;
struct CommandContext;

// The open history checked (`refused` says what cannot be done without
// it), then the request's issue range; then, on the history's thread, the
// core's search `run`, whose marks the history keeps and writes once the
// result has gone to `answer`.
using SearchRun = std::function<search::SearchOutcome(history::HistoryConnection&)>;
void runSearch(const CommandContext& context, const SearchRequest& request, const QString& refused, SearchRun run,
               std::function<void(const SearchAnswer&)> answer);

// What the user is told when a search, or the writing of its marks, failed:
// both grids are empty by now, and `detail` is the technical account.
void reportSearchFailure(Prompter& prompter, QWidget* window, const HistorySession& history, const QString& detail,
                         store::Failure cause);

}  // namespace qudrim::app
