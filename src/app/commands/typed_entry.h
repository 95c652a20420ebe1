// What the window hands to the command of a typed draw, and what the entry
// boxes do after it.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>

namespace qudrim::app {

// A draw completed in the entry boxes: the issue the box showed as it was
// completed, the one it shows once the history has settled, and the texts
// of the seven boxes ("05", "5_", "__").
struct TypedEntry {
    QString shownIssue;
    QString issue;
    std::array<std::string, 7> boxes;
};

struct TypedDrawAnswer {
    bool stored = false;  // the boxes are emptied for the next draw
    // Not stored: the box to correct (1..7, 0 the issue box); none leaves
    // the focus where it is. The boxes keep what was typed either way.
    std::optional<int> faultyBox;
};

}  // namespace qudrim::app
