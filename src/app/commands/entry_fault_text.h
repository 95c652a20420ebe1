// What the user is told when a typed draw cannot be stored: the entry
// check's fault in words, or the issue that moved on while it was typed.
#pragma once

#include "draw/draw_entry.h"

#include <QString>

namespace qudrim::app {

// Empty when the check found no fault.
QString entryFaultText(const draw::EntryCheck& check);

// Another program changed the history while the draw was typed: the window
// showed issue `shown`, the history now expects `expected`.
QString issueMovedTitle();
QString issueMovedText(const QString& shown, const QString& expected);

}  // namespace qudrim::app
