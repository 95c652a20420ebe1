/*
 * Replaces every stored draw with the draws of a history text file. The file is read and checked
 * whole through readHistoryFile first. Each way that stage can fail returns a RebuildFault before
 * the store is touched. Only a fully accepted text reaches draw::AddLishi with ReplaceAll, whose
 * exceptions become StoreRefused.
 */
#include "history/rebuild.h"

#include <functional>

namespace qudrim::history {

RebuildResult RebuildLishi(store::HistoryStore& store, const std::filesystem::path& file, int32_t issueBefore,
                           draw::PreListMode mode, const CodeBases& bases, EmptyFile empty,
                           const ProgressCallback& progress)
{
    RebuildResult result;
    HistoryText text;
    try {
        text = readHistoryFile(file, issueBefore, progress);
    } catch (const HistoryFileError& e) {
        result.fault = RebuildFault::Unreadable;
        result.detail = e.what();
        return result;
    }
    if (text.cancelled) {
        result.fault = RebuildFault::Cancelled;
        return result;
    }
    if (text.refused) {
        result.fault = RebuildFault::LineRefused;
        result.refused = std::move(text.refused);
        return result;
    }
    // With EmptyFile::Empties an empty list goes on to AddLishi, and ReplaceAll then leaves no
    // draws.
    if (text.draws.empty() && empty == EmptyFile::Refuse) {
        result.fault = RebuildFault::NoDraw;
        return result;
    }
    const size_t total = text.draws.size();
    // stored stays empty when there is no progress callback. The lambda captures progress and
    // total by reference, and both outlive the AddLishi call.
    std::function<bool(size_t)> stored;
    if (progress) {
        if (!progress(ProgressStep::Storing, 0, total)) {
            result.fault = RebuildFault::Cancelled;
            return result;
        }
        stored = [&](size_t done) { return progress(ProgressStep::Storing, done, total); };
    }
    try {
        // A false return means the stored callback called the storing off.
        if (!draw::AddLishi(store, text.draws, bases, mode, draw::HistoryWrite::ReplaceAll, stored)) {
            result.fault = RebuildFault::Cancelled;
            return result;
        }
    } catch (const std::exception& e) {
        result.fault = RebuildFault::StoreRefused;
        result.detail = e.what();
        result.failure = store::failureOf(e);
        return result;
    }
    result.draws = text.draws.size();
    return result;
}

RebuildResult Dqzd(store::HistoryStore& store, const std::filesystem::path& backupFile, int32_t issueBefore,
                   const CodeBases& bases)
{
    // No progress callback is passed, so the backup rebuild cannot be cancelled.
    return RebuildLishi(store, backupFile, issueBefore, draw::PreListMode::DrawTwoBefore, bases, EmptyFile::Empties);
}

}  // namespace qudrim::history
