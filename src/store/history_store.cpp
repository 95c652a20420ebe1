#include "store/history_store.h"

#include "store/row_writer.h"
#include "store/schema.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>

namespace qudrim::store {

namespace fs = std::filesystem;

namespace {

void applyPragmas(Database& db)
{
    // WAL keeps a commit cheap (a typed draw, a search) and readers
    // consistent. With synchronous NORMAL a commit is in the log when it
    // returns and survives the program being killed; the log is synced at
    // every checkpoint, and a power cut before one can take back the last
    // commits but never leaves the file half-written.
    // A search rewrites columns of every row; a page cache that holds the
    // whole history keeps those rewrites from reading pages back in.
    db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-131072;");
    // SQLite's own checkpoint after every commit of 1,000 pages would run
    // inside nearly every search; the window checkpoints when idle instead,
    // and the automatic one is left only as the limit on the log's size.
    const int64_t limitPages = kLogLimitBytes / db.pragmaInt("page_size");
    if (sqlite3_wal_autocheckpoint(db.handle(), static_cast<int>(limitPages)) != SQLITE_OK)
        throw StoreError("cannot set the log limit: " + db.lastError());
    db.exec("PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes));
}

// SQLite's integrity check of the whole file: every page, every row against
// its table, and every index against its table (a row the issue index lacks
// is found only this way, and a history read through that index would not
// show it). None when it passes, else the first problems it names.
std::optional<std::string> integrityProblem(Database& db)
{
    constexpr int kProblemsNamed = 5;
    auto st = db.prepare("PRAGMA integrity_check(" + std::to_string(kProblemsNamed) + ")");
    std::string problems;
    while (st.step()) {
        const std::string line = st.columnText(0);
        if (line == "ok")
            return std::nullopt;
        problems += (problems.empty() ? "" : "; ") + line;
    }
    return problems.empty() ? std::string("the integrity check gave no answer") : problems;
}

void checkDamage(Database& db, const std::filesystem::path& file)
{
    if (const auto problem = integrityProblem(db))
        throw damagedFile(file.string() + " is damaged: " + *problem, Damage::Pages);
}

fs::path besideFile(const fs::path& file, const char* suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

fs::path logOf(const fs::path& file) { return besideFile(file, "-wal"); }
fs::path logIndexOf(const fs::path& file) { return besideFile(file, "-shm"); }

// Whether this user may write a file or folder, as the system decides it for
// the program (a superuser's rights included).
bool writable(const fs::path& p) { return ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0; }

// The history file and what lies beside it, looked at before SQLite touches any of it.
struct Files {
    bool exists = false;
    uintmax_t size = 0;
    bool fileWritable = false;
    bool folderWritable = false;
    bool log = false;  // a log beside the file
    uintmax_t logSize = 0;
    bool logWritable = false;
};

Files filesOf(const fs::path& file)
{
    Files f;
    std::error_code ec;
    f.folderWritable = writable(file.parent_path());
    f.exists = fs::exists(file, ec);
    if (f.exists) {
        f.size = fs::file_size(file, ec);
        if (ec)
            f.size = 0;
        f.fileWritable = writable(file);
    }
    f.log = fs::exists(logOf(file), ec);
    if (f.log) {
        f.logSize = fs::file_size(logOf(file), ec);
        if (ec)
            f.logSize = 0;
        f.logWritable = writable(logOf(file));
    }
    return f;
}

// A log and index that only a history that could not be written left behind
// (SQLite gives them the file's permissions when it makes them) keep every
// write failing once the file may be written again: they take the file's
// permissions now. False when one of them stays unwritable (another user's).
bool mendLogPermissions(const fs::path& file)
{
    std::error_code ec;
    const fs::perms perms = fs::status(file, ec).permissions();
    if (ec)
        return false;
    for (const fs::path& beside : {logOf(file), logIndexOf(file)}) {
        if (!fs::exists(beside, ec) || writable(beside))
            continue;
        fs::permissions(beside, perms, fs::perm_options::replace, ec);
        if (!writable(beside))
            return false;
    }
    return true;
}

// The checks of a file before the program uses it: the schema, SQLite's
// integrity check and the caller's check of the draws. `shown` names the
// file in what they report.
void checkFile(Database& db, const fs::path& shown, const ViewCheck& check)
{
    try {
        checkSchema(db);
        checkDamage(db, shown);
        if (check)
            check(snapshotOf(db));
    } catch (const StoreError& e) {
        // SQLite may say so itself, before its check can.
        if (!e.damaged() || e.damage() != Damage::None)
            throw;
        throw damagedFile(shown.string() + " is damaged: " + e.what(), Damage::Pages);
    }
}

// Checks the file through a connection that touches neither the log nor its
// index beside it: SQLite's exclusive locking keeps the log's index in the
// connection's own memory, and a connection that closes without a checkpoint
// leaves the log as it was. Another program that has the file open keeps the
// lock from being taken; the log and its index are that program's then, and
// the check looks through them as any connection does.
void lookInPlace(const fs::path& file, bool logBeside, const ViewCheck& check)
{
    {
        Database look(file, Database::Mode::OpenExisting);
        if (logBeside)
            look.setCheckpointOnClose(false);
        look.setBusyTimeout(0);
        look.exec("PRAGMA locking_mode=EXCLUSIVE");
        try {
            checkFile(look, file, check);
            return;
        } catch (const StoreError& e) {
            if (!e.busy())
                throw;
        }
    }
    Database shared(file, Database::Mode::OpenExisting);
    if (logBeside)
        shared.setCheckpointOnClose(false);
    checkFile(shared, file, check);
}

// A file with a log beside it that this user may not write: SQLite's
// exclusive lock needs a file open for writing, so the check looks at a copy
// of the two in a folder of its own, which it then removes. Should no copy
// be possible, it looks at the file itself, read only.
void lookAtCopy(const fs::path& file, const ViewCheck& check)
{
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "qudrim-check-XXXXXX").string();
    if (ec || ::mkdtemp(folder.data()) == nullptr) {
        Database look(file, Database::Mode::ReadOnly);
        checkFile(look, file, check);
        return;
    }
    struct Removed {
        fs::path folder;
        ~Removed()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } removed{folder};
    const fs::path copy = removed.folder / kDatabaseFileName;
    fs::copy_file(file, copy, ec);
    if (!ec)
        fs::copy_file(logOf(file), logOf(copy), ec);
    if (ec) {
        Database look(file, Database::Mode::ReadOnly);
        checkFile(look, file, check);
        return;
    }
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::permissions(logOf(copy), fs::perms::owner_read | fs::perms::owner_write, ec);
    Database look(copy, Database::Mode::OpenExisting);
    look.setCheckpointOnClose(false);
    look.exec("PRAGMA locking_mode=EXCLUSIVE");
    checkFile(look, file, check);
}

// A new, empty history in `file`: the schema and the pragmas of every file.
Database createHistory(const fs::path& file, Database::Mode mode)
{
    Database created(file, mode);
    // The page size is fixed by the first write, and WAL fixes it for good.
    created.exec("PRAGMA page_size=" + std::to_string(kPageSize));
    applyPragmas(created);
    createSchema(created);
    return created;
}

// The history leaves the write-ahead log for SQLite's rollback journal, so
// that a VACUUM can give it pages of another size: SQLite grants the change
// only while no other connection has the file open, and says so at once
// rather than after waiting. A rollback journal guards against a power cut
// only when synced in full.
bool leaveLog(Database& db)
{
    db.setBusyTimeout(0);
    std::string mode;
    try {
        auto st = db.prepare("PRAGMA journal_mode=DELETE");
        if (st.step())
            mode = st.columnText(0);
    } catch (const StoreError& e) {
        db.setBusyTimeout(kBusyTimeoutMs);
        if (e.busy())
            return false;
        throw;
    }
    db.setBusyTimeout(kBusyTimeoutMs);
    if (mode != "delete")
        return false;
    db.exec("PRAGMA synchronous=FULL; PRAGMA page_size=" + std::to_string(kPageSize));
    return true;
}

// Should another connection hold the file just then, the history stays with
// the rollback journal (whole, and synced in full) until it is next opened.
void backToLog(Database& db) noexcept
{
    try {
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA synchronous=NORMAL");
    } catch (const StoreError&) {
    }
}

}  // namespace

const DrawRow* Snapshot::fromEnd(int back) const
{
    if (back < 0 || back >= count())
        return nullptr;
    return &rows_[rows_.size() - 1 - static_cast<size_t>(back)];
}

HistoryStore::HistoryStore(fs::path programFolder) : folder_(std::move(programFolder)) {}

HistoryStore::~HistoryStore() { close(); }

void HistoryStore::abandon()
{
    if (!db_.isOpen())
        return;
    db_.setCheckpointOnClose(false);
    db_.close();
    readOnly_ = ReadOnlyCause::None;
}

std::optional<StoreError> HistoryStore::close()
{
    if (!db_.isOpen())
        return std::nullopt;
    std::optional<StoreError> failed;
    if (!readOnly()) {
        try {
            db_.checkpoint(CheckpointMode::Truncate);
        } catch (const StoreError& e) {
            // The log keeps every commit; the next open folds it in. It must
            // stay beside the file meanwhile, which SQLite sees to: it removes
            // the log only after a checkpoint that succeeded.
            failed = e;
        }
    }
    db_.close();
    readOnly_ = ReadOnlyCause::None;
    return failed;
}

CheckpointResult HistoryStore::checkpoint(CheckpointMode mode) { return db().checkpoint(mode); }

Database& HistoryStore::db()
{
    if (!db_.isOpen())
        throw StoreError("the history database is not open");
    return db_;
}

void HistoryStore::open(Access access, const ViewCheck& check)
{
    close();
    const fs::path file = databasePath();
    const Files files = filesOf(file);
    if (!files.exists || files.size == 0) {
        if (files.logSize > 0)
            throw damagedFile(file.string() + (files.exists ? " is empty" : " is missing") +
                                  ", but the log beside it, " + logOf(file).string() + ", holds " +
                                  std::to_string(files.logSize) + " bytes of it",
                              Damage::EmptyBesideLog);
        // No history yet (or the empty file a crash right after its
        // creation left): a new one, if it can be written.
        if (!files.folderWritable)
            throw StoreError("cannot create the history " + file.string() + ": its folder cannot be written",
                             Failure::ReadOnlyFolder);
        if (access == Access::ReadOnly || (files.exists && !files.fileWritable))
            throw StoreError("the history " + file.string() + " is empty and may only be read", Failure::ReadOnlyFile);
        db_ = createHistory(file, Database::Mode::CreateIfMissing);
        return;
    }

    ReadOnlyCause readOnly = !files.folderWritable            ? ReadOnlyCause::Folder
        : (!files.fileWritable || access == Access::ReadOnly) ? ReadOnlyCause::File
                                                              : ReadOnlyCause::None;
    if (readOnly == ReadOnlyCause::None && !mendLogPermissions(file))
        readOnly = ReadOnlyCause::Log;

    // Look before touching: nothing is written to a file that fails the
    // checks, not even the commits that a log left beside it holds, nor the
    // log's index.
    const bool logWritable = !files.log || (files.logWritable && readOnly != ReadOnlyCause::Log);
    if (files.fileWritable && logWritable && (files.log || readOnly == ReadOnlyCause::None)) {
        lookInPlace(file, files.log, check);
    } else if (files.log) {
        lookAtCopy(file, check);
    } else {
        // Nothing lies beside the file, and nothing may be made there: the
        // file alone is the history.
        Database look(file, Database::Mode::Immutable);
        checkFile(look, file, check);
    }

    if (readOnly == ReadOnlyCause::None) {
        Database live(file, Database::Mode::OpenExisting);
        applyPragmas(live);
        db_ = std::move(live);
    } else {
        // A log beside the file holds part of the history, and is read
        // through SQLite's locks; without one, the file is read as it is and
        // nothing is made beside it.
        db_ = Database(file, files.log ? Database::Mode::ReadOnly : Database::Mode::Immutable);
        db_.exec("PRAGMA cache_size=-131072");
    }
    readOnly_ = readOnly;
}

namespace {

// The own columns of a draw in the order of the table, each with the place
// of its value in a DrawRow, worked out once for every row a read reads.
struct OwnColumn {
    const AttributeColumn* column;
    ByPosition<Attr> DrawRow::*order;
    int16_t Attr::*attribute;
};

const std::vector<OwnColumn>& ownColumns()
{
    static const std::vector<OwnColumn> own = [] {
        std::vector<OwnColumn> v;
        for (const auto& c : attributeColumns()) {
            if (c.copy != Copy::Own)
                continue;
            // Only positions 1..6 have ascending columns, so the order alone
            // says which array holds the value.
            v.push_back({&c, c.order == kAscendingOrder ? &DrawRow::D : &DrawRow::L, Attr::memberOf(c.letter)});
        }
        return v;
    }();
    return own;
}

}  // namespace

std::string ownColumnsSelectList()
{
    std::string list(kIssueColumn);
    for (const OwnColumn& own : ownColumns())
        list += ", " + own.column->name;
    list += ", " + std::string(kSpecialRepeatColumn);
    return list;
}

DrawRow readDrawRow(const Statement& st, int c)
{
    DrawRow row;
    row.issue = static_cast<int32_t>(st.columnInt(c++));
    for (const OwnColumn& own : ownColumns())
        (row.*own.order)[own.column->position].*own.attribute = static_cast<int16_t>(st.columnInt(c++));
    // The special number keeps its attributes in the L7 columns in both orders.
    row.D[7] = row.L[7];
    row.D[7].A = static_cast<int16_t>(st.columnInt(c++));
    return row;
}

Snapshot snapshotOf(Database& db)
{
    std::vector<DrawRow> rows;
    auto st = db.prepare("SELECT " + ownColumnsSelectList() + " FROM Lishi ORDER BY SQQH");
    while (st.step())
        rows.push_back(readDrawRow(st));
    return Snapshot(std::move(rows));
}

ViewRead HistoryStore::readView()
{
    Database& d = db();
    ReadTransaction read(d);
    ViewRead r;
    // The first read of the transaction: what it counts is what the
    // transaction sees.
    r.dataVersion = d.dataVersion();
    r.view = snapshot();
    read.end();
    return r;
}

std::vector<DrawRow> HistoryStore::lastRows(int count)
{
    std::vector<DrawRow> rows;
    auto st = db().prepare("SELECT " + ownColumnsSelectList() + " FROM Lishi ORDER BY SQQH DESC LIMIT ?1");
    st.bind(1, count);
    while (st.step())
        rows.insert(rows.begin(), readDrawRow(st));
    return rows;
}

void HistoryStore::deleteAll()
{
    Transaction tx(db());
    deleteAllRows(db_);
    tx.commit();
}

bool HistoryStore::deleteLast()
{
    Transaction tx(db());
    db_.exec("DELETE FROM Lishi WHERE SQQH = (SELECT MAX(SQQH) FROM Lishi)");
    const bool deleted = db_.changes() > 0;
    tx.commit();
    return deleted;
}

void HistoryStore::pause(CompactionStep step) const
{
    if (pause_)
        pause_(step);
}

void HistoryStore::compact()
{
    Database& live = db();
    const fs::path tmp = compactPath();
    try {
        fs::remove(tmp);
        // The copy is written with the page size asked for here, whatever
        // the page size of the file it is made from. It is not the history:
        // the history is compacted, and checked, in place below.
        live.exec("PRAGMA page_size=" + std::to_string(kPageSize));
        auto st = live.prepare("VACUUM INTO ?1");
        st.bind(1, tmp.string());
        st.run();
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        // A file step fails with a filesystem_error; the caller hears of every
        // failure of the store as a StoreError.
        throw StoreError(std::string("compaction failed: ") + e.what());
    }
    pause(CompactionStep::CopyWritten);
    vacuumInPlace();
    pause(CompactionStep::Compacted);
    checkDamage(live, databasePath());
    try {
        // What the VACUUM left in the log goes into the file now, unless
        // another connection is reading: then the log keeps it safe.
        live.checkpoint(CheckpointMode::Passive);
    } catch (const StoreError&) {
    }
}

namespace {

// Steps in once, from inside the VACUUM: SQLite calls a progress handler
// between the instructions of every statement it runs.
struct PauseInside {
    const CompactionPause* pause;
    bool done = false;
};

int pauseInside(void* data)
{
    auto* p = static_cast<PauseInside*>(data);
    if (p->done)
        return 0;
    p->done = true;
    try {
        (*p->pause)(CompactionStep::Compacting);
    } catch (...) {
        // Nothing may pass through SQLite: the VACUUM stops instead.
        return 1;
    }
    return 0;
}

}  // namespace

void HistoryStore::vacuumInPlace()
{
    // In the write-ahead log a VACUUM keeps the file's page size; a file of
    // other pages takes the new size when the connection has it alone.
    const bool resized = db_.pragmaInt("page_size") != kPageSize && leaveLog(db_);
    PauseInside inside{&pause_};
    if (pause_)
        sqlite3_progress_handler(db_.handle(), 100, pauseInside, &inside);
    try {
        db_.exec("VACUUM");
    } catch (...) {
        sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
        if (resized)
            backToLog(db_);
        throw;
    }
    sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
    if (resized)
        backToLog(db_);
}

}  // namespace qudrim::store
