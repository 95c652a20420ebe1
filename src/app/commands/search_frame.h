// What both search commands share: the frame a search runs in, and the
// message when a search, or the writing of its marks, failed.
#pragma once

#include "app/commands/search_request.h"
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
// it), then the request's issue range; then, under the busy cursor, the
// core's search `run`, whose marks the history keeps to be written once
// the window is idle.
SearchAnswer runSearch(const CommandContext& context, const SearchRequest& request, const QString& refused,
                       const std::function<search::SearchOutcome()>& run);

// What the user is told when a search, or the writing of its marks, failed:
// both grids are empty by now, and `detail` is the technical account.
void reportSearchFailure(Prompter& prompter, QWidget* window, const HistorySession& history, const QString& detail,
                         store::Failure cause);

}  // namespace qudrim::app
