/*
 * Builds one draw's text for each kind's history list: the numbers in drawn order, and for the
 * other kinds each value with a running count of its occurrences.
 */
#include "draw/list_texts.h"

#include "domain/plain_text.h"

namespace qudrim::draw {

// Head, tail, segment and parity values are written without a leading zero.
bool listValueHasTwoDigits(Kind kind)
{
    return kind == kZodiac || kind == kDigitSum || kind == kWave || kind == kNumber;
}

std::string listValueText(Kind kind, int value)
{
    return listValueHasTwoDigits(kind) ? twoDigits(value) : std::to_string(value);
}

ListTexts BuildHisLst(const DrawRow& draw)
{
    ListTexts lists;
    for (int n : draw.numbers())
        lists[kNumber] += twoDigits(n) + " ";

    for (Kind kind : kAllKinds) {
        if (kind == kNumber)
            continue;
        const ValueRange domain = valueDomain(kind);
        // One counter per value of the domain; every domain fits in 0..13.
        std::array<int, 14> counter{};
        std::string& text = lists[static_cast<size_t>(kind)];
        for (int p : kPositions) {
            // Positions 1..6 in ascending order, then the special number.
            const int v = draw.at(kAscendingOrder, p).value(kind);
            // A value outside the domain is left out, which also keeps the counter index in 0..13.
            if (!domain.holds(v))
                continue;
            // Two tails of 3 give "1X3 " then "2X3 ".
            const int count = ++counter[static_cast<size_t>(v)];
            text += std::to_string(count) + "X" + listValueText(kind, v) + " ";
        }
    }
    return lists;
}

}  // namespace qudrim::draw
