/*
 * Wraps one SQLite connection: opening it in one of four modes, running SQL, preparing statements,
 * and turning each failure into a StoreError that keeps the extended code and, for file failures,
 * the errno. StoreError::failure sorts those numbers into a Failure. Statements and transactions
 * reach the connection through their Database, which must outlive them; a transaction neither
 * committed nor ended rolls back on destruction.
 */
#include "store/database.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace qudrim::store {

namespace {

// The system's account of an errno, for the detail of a message.
std::string systemText(int error) { return error ? std::string(" (") + std::strerror(error) + ")" : std::string(); }

// The errno of the system call behind a failure. SQLite keeps it only for
// the codes of a failed file operation; for any other code it may be that of
// an earlier failure.
int systemErrnoOf(sqlite3* h, int code)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE (778) gives
    // SQLITE_IOERR (10).
    const int primary = code & 0xFF;
    return h && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) ? sqlite3_system_errno(h) : 0;
}

}  // namespace

StoreError::StoreError(const std::string& what, int sqliteCode, int systemErrno)
    : std::runtime_error(what), code_(sqliteCode), errno_(systemErrno)
{
}

// A failure found by the code, not by SQLite: Damaged also sets the code to SQLITE_CORRUPT so
// damaged() reports it, and found_ makes failure() return it unchanged.
StoreError::StoreError(const std::string& what, Failure failure, Damage damage)
    : std::runtime_error(what), code_(failure == Failure::Damaged ? SQLITE_CORRUPT : 0), found_(failure),
      damage_(damage)
{
}

bool StoreError::busy() const { return sqliteCode() == SQLITE_BUSY || sqliteCode() == SQLITE_LOCKED; }

bool StoreError::damaged() const { return sqliteCode() == SQLITE_CORRUPT; }

Failure StoreError::failure() const
{
    if (found_)
        return *found_;
    const bool noRoom = errno_ == ENOSPC || errno_ == EDQUOT;
    switch (sqliteCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Failure::Damaged;
    case SQLITE_READONLY:
        switch (code_) {
        case SQLITE_READONLY_DIRECTORY: return Failure::ReadOnlyFolder;
        case SQLITE_READONLY_CANTINIT:
        case SQLITE_READONLY_RECOVERY:
        case SQLITE_READONLY_CANTLOCK: return Failure::ReadOnlyLog;
        default: return Failure::ReadOnlyFile;
        }
    case SQLITE_FULL: return Failure::DiskFull;
    case SQLITE_PERM: return Failure::NoAccess;
    case SQLITE_CANTOPEN:
        // A file that could not be opened is sorted by its errno: no room, a read-only file
        // system, or no permission.
        if (noRoom)
            return Failure::DiskFull;
        if (errno_ == EROFS)
            return Failure::ReadOnlyFolder;
        if (errno_ == EACCES || errno_ == EPERM)
            return Failure::NoAccess;
        return Failure::Other;
    case SQLITE_IOERR: return noRoom ? Failure::DiskFull : Failure::DiskError;
    default: return Failure::Other;
    }
}

StoreError damagedFile(const std::string& what, Damage damage) { return StoreError(what, Failure::Damaged, damage); }

Failure failureOf(const std::exception& e)
{
    // Any exception other than a StoreError comes out as Other.
    const auto* storeError = dynamic_cast<const StoreError*>(&e);
    return storeError ? storeError->failure() : Failure::Other;
}

namespace {

// A URI of the file for SQLite: every byte but the plainest percent-encoded,
// so that no character of a path can read as a parameter.
std::string uriOf(const std::filesystem::path& file)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char byte : file.string()) {
        const auto c = static_cast<unsigned char>(byte);
        // Only letters, digits and these few marks pass unchanged, so '?', '#' and '%' in a path
        // are always encoded and cannot start a query.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri;
}

}  // namespace

Database::Database(const std::filesystem::path& file, Mode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    switch (mode) {
    case Mode::OpenExisting: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::CreateIfMissing: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        // immutable=1 is read only from a URI, hence SQLITE_OPEN_URI and the encoded path; SQLite
        // then reads the file without locking it.
        name = uriOf(file) + "?immutable=1";
        break;
    }
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may return a handle even on failure; its message and extended code are
        // used, and it is closed before throwing.
        const std::string msg = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        const int error = systemErrnoOf(h, code);
        sqlite3_close(h);
        throw StoreError("cannot open " + file.string() + ": " + msg + systemText(error), code, error);
    }
    handle_ = h;
    // Lock waits last up to kBusyTimeoutMs before a busy failure, and extended codes let failure()
    // tell read-only and I/O cases apart.
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(handle_, 1);
}

Database::~Database() { close(); }

Database::Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Database::close()
{
    if (handle_) {
        // close_v2 gives up the handle at once even with statements still unfinalized; SQLite
        // closes the connection when the last is finalized.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void Database::setBusyTimeout(int milliseconds)
{
    if (handle_)
        sqlite3_busy_timeout(handle_, milliseconds);
}

void Database::setCheckpointOnClose(bool fold)
{
    if (handle_)
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, fold ? 0 : 1, nullptr);
}

void Database::exec(std::string_view sql)
{
    if (!handle_)
        throw StoreError("database is not open");
    char* err = nullptr;
    const std::string text(sql);
    if (const int rc = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        // The message sqlite3_exec gave is preferred, and freed before throwing.
        std::string msg = err ? err : lastError();
        sqlite3_free(err);
        throw failure(msg, rc);
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(*this, sql); }

int64_t Database::changes() const { return handle_ ? sqlite3_changes64(handle_) : 0; }

// data_version changes when another connection commits, not on this connection's own commits, so
// two readings tell whether another wrote in between.
int64_t Database::dataVersion() { return pragmaInt("data_version"); }

int64_t Database::pragmaInt(std::string_view name)
{
    const std::string pragma = "PRAGMA " + std::string(name);
    auto st = prepare(pragma);
    if (!st.step())
        throw StoreError("no value for " + pragma);
    return st.columnInt(0);
}

CheckpointResult Database::checkpoint(CheckpointMode mode)
{
    if (!handle_)
        throw StoreError("database is not open");
    const int sqliteMode = mode == CheckpointMode::Passive ? SQLITE_CHECKPOINT_PASSIVE
        : mode == CheckpointMode::Full                     ? SQLITE_CHECKPOINT_FULL
                                                           : SQLITE_CHECKPOINT_TRUNCATE;
    CheckpointResult result;
    const int rc =
        sqlite3_wal_checkpoint_v2(handle_, "main", sqliteMode, &result.logFrames, &result.checkpointedFrames);
    // A checkpoint blocked by readers or writers is reported in result.busy instead of thrown.
    if ((rc & 0xFF) == SQLITE_BUSY)
        result.busy = true;
    else if (rc != SQLITE_OK)
        throw failure("checkpoint: " + lastError(), rc);
    return result;
}

std::string Database::lastError() const { return handle_ ? sqlite3_errmsg(handle_) : "database is not open"; }

StoreError Database::failure(const std::string& what, int rc) const
{
    // The extended code of the failure when SQLite still has it, else the one returned.
    const int kept = handle_ ? sqlite3_extended_errcode(handle_) : rc;
    // Rc SQLITE_IOERR (10) with SQLITE_IOERR_WRITE (778) kept gives 778; a kept code left from
    // another failure, say SQLITE_BUSY, differs in primary code, and rc is used.
    const int code = (kept & 0xFF) == (rc & 0xFF) ? kept : rc;
    const int error = systemErrnoOf(handle_, code);
    return StoreError(what + systemText(error), code, error);
}

Statement::Statement(Database& db, std::string_view sql) : db_(&db)
{
    if (!db.handle())
        throw StoreError("database is not open");
    // The length is passed, so the text need not be null-terminated; PERSISTENT marks the
    // statement as reused for long.
    if (const int rc = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        rc != SQLITE_OK)
        throw db.failure(db.lastError() + " in: " + std::string(sql.substr(0, 200)), rc);
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

void Statement::fail(const char* what) const
{
    throw db_->failure(std::string(what) + ": " + db_->lastError(), sqlite3_extended_errcode(db_->handle()));
}

Statement& Statement::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end when bind returns.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, while the message still describes this step; the reset
    // lets the statement run again.
    const StoreError error = db_->failure(db_->lastError(), rc);
    sqlite3_reset(stmt_);
    throw error;
}

void Statement::run()
{
    // Steps to the end, dropping rows; bindings are then cleared so none carries into the next
    // use.
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::columnText(int column) const
{
    const auto* p = sqlite3_column_text(stmt_, column);
    // The text is read before its byte count so the count fits the returned UTF-8; a NULL column
    // reads as an empty string.
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) { db_.exec("BEGIN DEFERRED"); }

ReadTransaction::~ReadTransaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // The connection already ended it (or is gone); nothing was written.
        }
    }
}

void ReadTransaction::end()
{
    db_.exec("COMMIT");
    // Set only once COMMIT succeeded, so a COMMIT that throws still leads to ROLLBACK in the
    // destructor.
    done_ = true;
}

// IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so a busy database fails
// here before anything is written.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // The connection already rolled back (or is gone); nothing to undo.
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    done_ = true;
}

}  // namespace qudrim::store
