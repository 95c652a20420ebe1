// History files damaged as a failing disk or another tool leaves them: one
// page header of Lishi zeroed (still an SQLite file with its schema, but the
// draws can no longer be read), a draw the issue index lacks (every page
// sound, the quick check content), and commits left in the log beside a file.
#pragma once

#include "store/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace qudrim::testrows {

// Zeroes the header of the root page of Lishi in `file`, which no connection
// may hold in its write-ahead log (fold the log in first).
inline void zeroLishiPageHeader(const std::filesystem::path& file)
{
    int64_t root = 0;
    int64_t pageSize = 0;
    {
        store::Database db(file, store::Database::Mode::OpenExisting);
        auto st = db.prepare("SELECT rootpage FROM sqlite_master WHERE name = 'Lishi'");
        ASSERT_TRUE(st.step());
        root = st.columnInt(0);
        auto ps = db.prepare("PRAGMA page_size");
        ASSERT_TRUE(ps.step());
        pageSize = ps.columnInt(0);
    }
    ASSERT_GT(root, 1);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((root - 1) * pageSize);
    const std::string zeros(12, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(f.good());
}

// Runs `write` on a connection of its own that closes without folding the
// log into the file, as a program killed after its commits leaves it: the
// commits stay in "-wal", with the log's index "-shm", beside the file.
inline void commitIntoLog(const std::filesystem::path& file, const std::function<void(store::Database&)>& write)
{
    store::Database db(file, store::Database::Mode::OpenExisting);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA wal_autocheckpoint=0");
    db.setCheckpointOnClose(false);
    write(db);
}

// Takes the draw of `issue` out of the issue index LishiSQQH alone: the
// index is rebuilt as one that leaves that issue out, and then declared
// whole again. The row stays in Lishi; a read through the index misses it.
inline void dropFromIssueIndex(const std::filesystem::path& file, int32_t issue)
{
    const auto declare = [&](const std::string& sql) {
        store::Database db(file, store::Database::Mode::OpenExisting);
        db.exec("PRAGMA writable_schema=ON");
        auto st = db.prepare("UPDATE sqlite_master SET sql = ?1 WHERE name = 'LishiSQQH'");
        st.bind(1, sql);
        st.run();
    };
    declare("CREATE UNIQUE INDEX LishiSQQH ON Lishi (SQQH) WHERE SQQH <> " + std::to_string(issue));
    {
        store::Database db(file, store::Database::Mode::OpenExisting);
        db.exec("REINDEX LishiSQQH");
    }
    declare("CREATE UNIQUE INDEX LishiSQQH ON Lishi (SQQH)");
}

inline std::string bytesOfFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qudrim::testrows
