// What the user is told when a history file could not replace the history:
// which file, which line and why, and that the history is as it was.
#pragma once

#include "history/rebuild.h"

#include <QString>

class QWidget;

namespace qudrim::app {

class HistorySession;
class Prompter;

// Shows the failure of `result` (any fault but None) for `file`.
void reportRebuildFailure(Prompter& prompter, QWidget* parent, const HistorySession& history, const QString& title,
                          const std::filesystem::path& file, const history::RebuildResult& result);

}  // namespace qudrim::app
