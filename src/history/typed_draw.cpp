/*
 * Stores one typed draw by handing AddLishi a span of length one over it; any std::exception
 * becomes StoreRefused, carrying its message and store::failureOf's account of it.
 */
#include "history/typed_draw.h"

#include <exception>
#include <span>

namespace qudrim::history {

TypedDrawOutcome storeTypedDraw(store::HistoryStore& store, const draw::DrawInput& draw, const CodeBases& bases)
{
    TypedDrawOutcome outcome;
    try {
        draw::AddLishi(store, std::span<const draw::DrawInput>(&draw, 1), bases);
    } catch (const std::exception& e) {
        outcome.fault = TypedDrawFault::StoreRefused;
        outcome.detail = e.what();
        outcome.failure = store::failureOf(e);
    }
    return outcome;
}

}  // namespace qudrim::history
