/*
 * Picks the base-draw row from the end of a snapshot, loads its values and texts into the panel,
 * and maps a shown text back to a code.
 */
#include "draw/base_draw.h"

#include "domain/plain_text.h"
#include "store/history_store.h"

namespace qudrim::draw {

const DrawRow* baseDraw(const store::Snapshot& snapshot, bool bolSq, int intPreQi)
{
    // intPreQi 3 without bolSq steps back 2 rows; bolSq, or intPreQi 1 or less, steps back none.
    const int back = (!bolSq && intPreQi > 1) ? intPreQi - 1 : 0;
    return snapshot.fromEnd(back);
}

void fillFromBaseDraw(PanelState& panel, const DrawRow* base, NumberOrder order, std::optional<Kind> kind,
                      const CodeBases& bases)
{
    // These are set before the null check, so a refresh without a base draw still drops typed
    // values and records the order.
    panel.bolSdsr = false;
    panel.strQz = order;
    if (!base)
        return;
    for (int p : kPositions) {
        const int16_t v = kind ? base->at(order, p).value(*kind) : int16_t{0};
        panel.intSqLei[p] = v;
        std::string shown = kind ? displayValue(*kind, v, bases) : std::to_string(v);
        // An empty text leaves the box's earlier text.
        if (!shown.empty())
            panel.text2[p] = std::move(shown);
    }
}

std::optional<int16_t> valueFromDisplay(std::string_view text, const CodeBases& bases)
{
    auto indexIn = [&](const auto& names, int base) -> std::optional<int16_t> {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == text)
                return static_cast<int16_t>(static_cast<int>(i) + base);
        return std::nullopt;
    };
    // Names are matched exactly and the first table holding the text decides; only the number
    // parse skips blanks.
    if (auto v = indexIn(strSxName, bases.SxIni))
        return v;
    if (auto v = indexIn(strBsName, bases.BsIni))
        return v;
    if (auto v = indexIn(strDasName, 0))
        return v;
    return toInt16(text);
}

}  // namespace qudrim::draw
