/*
 * Builds the options both searches receive from the stored choices, the panel's reference values
 * and the issue range.
 */
#include "app/panels/search_option_state.h"

namespace qudrim::app {

search::SearchOptions SearchOptionState::request(std::pair<int32_t, int32_t> range, const draw::PanelState& panel,
                                                 const ByPosition<bool>& positions, const CodeBases& bases) const
{
    search::SearchOptions o;
    o.specialCounts = specialCounts;
    o.bolZyw = bolZyw;
    o.bolSq = bolSq;
    o.intPreQi = intPreQi;
    // The stored number is cast without a check, so a setting that names no kind reaches the
    // search as it is.
    o.intLei = static_cast<Kind>(intLei);
    o.bolWei = positions;
    o.intSqLei = panel.intSqLei;

    search::DisplayOptions& d = o.display;
    d.firstIssue = range.first;
    d.lastIssue = range.second;
    d.intXianshiLei = static_cast<Kind>(intXianshiLei);
    // The panel's own number order wins; without one, bolLdm decides.
    d.strQz = panel.strQz.value_or(numberOrder());
    d.bolSq = bolSq;
    d.bases = bases;
    d.scope = scope;
    return o;
}

}  // namespace qudrim::app
