/*
 * Turns one number into its stored columns by arithmetic and the zodiac and wave-colour lookups,
 * then fills both column sets of a row from the same seven numbers.
 */
#include "draw/attributes.h"

#include <stdexcept>
#include <string>

namespace qudrim::draw {

Attr deriveNumber(int n, int32_t zodiacYear, const CodeBases& bases)
{
    if (!isDrawNumber(n))
        throw std::invalid_argument("number out of range: " + std::to_string(n));
    Attr a;
    a.A = static_cast<int16_t>(n);
    // The lookups count from 0, so adding the base gives codes counted from 0 or from 1.
    a.B = static_cast<int16_t>(bases.SxIni + zodiacIndex(n, zodiacYear));
    a.C = static_cast<int16_t>(waveColourIndex(n) + bases.BsIni);
    a.E = static_cast<int16_t>(n / 10);
    a.F = static_cast<int16_t>(n % 10);
    // Seven numbers make a segment: with DsIni 1, 23 gives 22/7 + 1 = 4 and 49 gives 7.
    a.H = static_cast<int16_t>((n - 1) / 7 + bases.DsIni);
    return a;
}

std::array<int, 7> ascendingOrder(std::array<int, 7> w)
{
    // The exchange sort of the stored rows: equal numbers are never exchanged.
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = i + 1; j < 6; ++j)
            if (w[i] > w[j])
                std::swap(w[i], w[j]);
    return w;
}

DrawRow deriveDraw(int32_t issue, const std::array<int, 7>& numbers, int32_t zodiacYear, const CodeBases& bases)
{
    DrawRow row;
    row.issue = issue;
    const ByPosition<int> drawn(numbers);
    const ByPosition<int> sorted(ascendingOrder(numbers));
    for (int p : kPositions) {
        row.L[p] = deriveNumber(drawn[p], zodiacYear, bases);
        // D[7] also gets the special number, since ascendingOrder leaves index 6 in place.
        row.D[p] = deriveNumber(sorted[p], zodiacYear, bases);
    }
    return row;
}

}  // namespace qudrim::draw
