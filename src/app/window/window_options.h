// What the window may be given besides its program folder: the stand-ins
// the tests put in place of the user's dialogs, the calendar and the pace
// of long commands. The defaults are the program as the user runs it.
#pragma once

#include "app/commands/import_progress.h"
#include "app/window/today.h"
#include "store/history_store.h"

namespace qudrim::app {

class Prompter;

struct WindowOptions {
    // Every message, question, dialog and opened page goes to it (kept by
    // the caller); none: the real dialogs.
    Prompter* prompter = nullptr;
    // Today's date: the first issue of an empty history, the last year the
    // online update reads.
    Today today = systemToday;
    // When an import shows its progress with Cancel, and how often it brings
    // it up to date.
    ImportPace importPace{};
    // How long closing waits for a lock another program holds before it
    // tells that the last search's marks could not be written: "a few
    // seconds", long enough for another program's write to end.
    int lockWaitAtClosingMs = 5000;
    // Steps into every compaction of the history (tests).
    store::CompactionPause compactionPause{};
};

}  // namespace qudrim::app
