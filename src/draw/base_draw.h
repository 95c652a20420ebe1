// The base-draw panel as plain values: which row is the base draw, and the
// reference value and display text of each position for a search type.
#pragma once

#include "domain/by_position.h"
#include "domain/draw_row.h"
#include "draw/tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qudrim::store {
class Snapshot;
}

namespace qudrim::draw {

struct PanelState {
    ByPosition<int16_t> intSqLei;      // reference values of the positions
    ByPosition<std::string> text2;     // what the base-draw boxes show
    std::optional<NumberOrder> strQz;  // none before the first refresh
    bool bolSdsr = false;              // the typed values of the second page are in force
};

// The last draw for 上期, or the draw intPreQi − 1 rows before it for 前N期.
const DrawRow* baseDraw(const store::Snapshot& snapshot, bool bolSq, int intPreQi);

// Tab 1: takes the values of the base draw for the search type. A name index
// out of range leaves that box's text; no base draw leaves values and texts.
// Without a known kind (a setting edited outside the program) every value
// is 0.
void fillFromBaseDraw(PanelState& panel, const DrawRow* base, NumberOrder order, std::optional<Kind> kind,
                      const CodeBases& bases);

// The code of a displayed value: a number, or a name of any kind, whatever
// the search type now is (a box may still show the names of an earlier
// one): its index in strSxName plus SxIni, in strBsName plus BsIni, "双" 0,
// "单" 1. The name tables share no name.
std::optional<int16_t> valueFromDisplay(std::string_view text, const CodeBases& bases);

}  // namespace qudrim::draw
