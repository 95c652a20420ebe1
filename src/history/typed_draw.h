// Storing a draw typed into the entry boxes, checked already, after the
// last stored draw: its row, built by AddLishi, goes in whole or not at all.
#pragma once

#include "draw/row_builder.h"
#include "store/history_store.h"

#include <string>

namespace qudrim::history {

enum class TypedDrawFault {
    None,          // stored after the last draw
    StoreRefused,  // the database refused the row: the history is as it was
};

struct TypedDrawOutcome {
    TypedDrawFault fault = TypedDrawFault::None;
    std::string detail;                              // StoreRefused: the database's account
    store::Failure failure = store::Failure::Other;  // StoreRefused: what it came down to
};

TypedDrawOutcome storeTypedDraw(store::HistoryStore& store, const draw::DrawInput& draw, const CodeBases& bases);

}  // namespace qudrim::history
