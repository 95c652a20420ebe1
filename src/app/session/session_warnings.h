// What the user is told when the history database cannot serve a command:
// it is not open (it could not be opened at start-up, it failed its check,
// a read of it failed, or it was closed since), another program holds it,
// or another window has the history already.
#pragma once

#include "history/history_connection.h"
#include "store/database.h"

#include <QString>

#include <optional>

class QWidget;

namespace qudrim::app {

using history::Closed;
using history::Settled;

class HistorySession;
class Prompter;
struct CommandContext;

// What the user can do about a failure of the history database, when its
// cause tells more than "another program may be using the file": the disk is
// full, the file or its folder may only be read, the file is damaged ... in
// Chinese, naming the file or folder. None for a busy file and for a failure
// nothing more is known of: each command words those itself.
std::optional<QString> failureAdvice(const HistorySession& history, store::Failure failure);
// The same as a paragraph to add to a message; empty when there is none.
QString adviceParagraph(const HistorySession& history, store::Failure failure);

// `refused` says what cannot be done ("检索无法进行").
void warnHistoryNotOpen(Prompter& prompter, QWidget* parent, const HistorySession& history, const QString& refused);

// True when the history database is open; otherwise says so as above.
bool historyOpenFor(const CommandContext& context, const QString& refused);

// A command that would write refuses, the history being open for reading only.
void warnHistoryNotWritable(Prompter& prompter, QWidget* parent, const HistorySession& history, const QString& refused);

// True when the history database is open and may be written; otherwise
// says why not, as the two above.
bool historyWritableFor(const CommandContext& context, const QString& refused);

// The history opened for reading only: said once, at start-up.
void warnHistoryReadOnly(Prompter& prompter, QWidget* parent, const HistorySession& history);

// The history could not settle before a command, which therefore did
// nothing.
void warnCommandNotRun(Prompter& prompter, QWidget* parent, const HistorySession& history, const Settled& settled);

// The view could not follow a command's change, which itself is done.
void warnViewNotFollowing(Prompter& prompter, QWidget* parent, const HistorySession& history, const Settled& settled);

// The history database could not be opened at start-up, or failed its check.
void warnHistoryNotOpened(Prompter& prompter, QWidget* parent, const HistorySession& history);

// Another window holds the history of this program folder.
void warnHistoryHeldElsewhere(Prompter& prompter, QWidget* parent, const HistorySession& history);

// What closing the history could not do: write the marks of the last
// search, or fold the log into the file (which must then keep its log).
void warnClosingFailures(Prompter& prompter, QWidget* parent, const HistorySession& history, const Closed& closed);

}  // namespace qudrim::app
