// What a command did to the draws, and which parts of the window show the
// history anew: the one thing that differs between the commands that change it.
#pragma once

namespace qudrim::history {

struct HistoryChange {
    enum class Rows {
        Unchanged,    // nothing was stored or deleted
        Appended,     // `appended` new draws after the last one
        Replaced,     // the history may differ anywhere (import, trim, replacement)
        LastRemoved,  // the newest draw is gone
        Emptied,      // every draw is gone
    };
    enum class Shown {
        Everything,     // the list, the next issue with the end of the range, the panel
        ListOnly,       // clearing: the next issue, the range end and the panel keep what they showed
        NextIssueOnly,  // an import that stored nothing still shows the next issue as the history has it
    };
    Rows rows = Rows::Unchanged;
    int appended = 0;
    Shown shown = Shown::Everything;

    static HistoryChange appendedDraws(int count) { return {Rows::Appended, count, Shown::Everything}; }
    static HistoryChange replaced() { return {Rows::Replaced, 0, Shown::Everything}; }
    static HistoryChange lastRemoved() { return {Rows::LastRemoved, 0, Shown::Everything}; }
    static HistoryChange emptied() { return {Rows::Emptied, 0, Shown::ListOnly}; }
    static HistoryChange unchanged() { return {Rows::Unchanged, 0, Shown::Everything}; }
    static HistoryChange nextIssueOnly() { return {Rows::Unchanged, 0, Shown::NextIssueOnly}; }
};

}  // namespace qudrim::history
