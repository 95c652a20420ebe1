// A thin RAII layer over SQLite: one connection, prepared statements with
// bound values, and transactions that roll back unless committed.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qudrim::store {

// What a failure of the store comes down to, as SQLite's result codes and
// the system's errno tell it apart: what the user can do about it follows
// from this, and the window words it.
enum class Failure {
    Other,           // nothing more is known; SQLite's account says what it can
    Busy,            // another connection holds a lock the step needed
    Damaged,         // the file's content is damaged, or it is no database at all
    ReadOnlyFile,    // the file may only be read
    ReadOnlyFolder,  // its folder takes no new file (the log, its index, a new database)
    ReadOnlyLog,     // the log beside the file, or its index, may only be read
    NoAccess,        // the file may not even be read
    DiskFull,        // the disk (or the user's quota on it) has no room left
    DiskError,       // the disk reported an error reading or writing
};

// What the store found wrong with a file it refuses as damaged.
enum class Damage {
    None,
    Pages,           // SQLite's own check of the file failed (its pages, rows or indexes)
    NotAHistory,     // a sound file without the history's tables
    EmptyBesideLog,  // an empty file beside a log that holds data: the file lost what the log builds on
    Draws,           // a stored draw that no draw can be
};

// Every failure of the store is reported to the caller as a StoreError;
// the store itself never talks to the user. It carries SQLite's result code
// and the system's errno when SQLite failed, so that the caller can tell a
// file another connection holds from a full disk or a file that cannot be
// read.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, int sqliteCode = 0, int systemErrno = 0);
    // A failure the store found itself, before SQLite could.
    StoreError(const std::string& what, Failure failure, Damage damage = Damage::None);

    // SQLite's primary result code; 0 when the failure was not SQLite's.
    int sqliteCode() const { return code_ & 0xFF; }
    // With SQLite's finer distinctions (SQLITE_READONLY_DIRECTORY, ...).
    int extendedCode() const { return code_; }
    int systemErrno() const { return errno_; }
    // Another connection holds the lock the step needed (SQLITE_BUSY,
    // SQLITE_LOCKED): trying again later may succeed.
    bool busy() const;
    // The file's content is damaged (SQLITE_CORRUPT, or a failed check).
    bool damaged() const;
    Failure failure() const;
    Damage damage() const { return damage_; }

private:
    int code_ = 0;
    int errno_ = 0;
    std::optional<Failure> found_;
    Damage damage_ = Damage::None;
};

// A damaged file as the store's own checks find it.
StoreError damagedFile(const std::string& what, Damage damage = Damage::Pages);

// The failure an exception of any kind comes down to: a StoreError's own,
// Other for anything else.
Failure failureOf(const std::exception& e);

class Statement;

// How long a statement waits, by default, for a lock another connection
// holds: a locked file must never make the window wait without end.
inline constexpr int kBusyTimeoutMs = 2000;

// How far a checkpoint goes in folding the write-ahead log into the file.
// Passive copies what it can without waiting for anyone; Full waits for
// other writers and readers of the log; Truncate also empties the log file.
enum class CheckpointMode { Passive, Full, Truncate };

// A Truncate that emptied the log reports no frames at all.
struct CheckpointResult {
    int logFrames = 0;           // frames in the log when the checkpoint ran
    int checkpointedFrames = 0;  // of them, those now in the database file
    bool busy = false;           // another connection kept a Full or Truncate from finishing
    bool complete() const { return !busy && checkpointedFrames == logFrames; }
};

class Database {
public:
    enum class Mode {
        OpenExisting,     // read and write, when the system lets this user write the file
        CreateIfMissing,  // as OpenExisting, creating a missing file
        ReadOnly,         // reading only, with SQLite's locks and the log
        Immutable,        // reading only a file nobody changes meanwhile: no lock, no log, nothing created
    };

    Database() = default;
    Database(const std::filesystem::path& file, Mode mode);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    void close();

    // How long a statement waits for a lock another connection holds.
    void setBusyTimeout(int milliseconds);
    // Whether closing the last connection folds the write-ahead log into the
    // file (SQLite's default). A file whose checks failed is closed without.
    void setCheckpointOnClose(bool fold);

    // Runs statements without parameters (schema, pragmas, transactions).
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    int64_t changes() const;
    // The count of other connections' commits this connection has seen
    // (PRAGMA data_version): it differs between two reads exactly when
    // another connection committed in between; this connection's own
    // commits leave it as it is. Inside a transaction, the count its
    // first read saw.
    int64_t dataVersion();
    // The value of a pragma that reads as one number ("page_size",
    // "schema_version").
    int64_t pragmaInt(std::string_view name);
    // Folds committed transactions from the write-ahead log into the file.
    // Work left undone (busy) loses nothing: the log keeps every commit.
    CheckpointResult checkpoint(CheckpointMode mode);

    sqlite3* handle() const { return handle_; }
    std::string lastError() const;
    // The error of a step of this connection that returned `rc`, with the
    // extended code and the errno SQLite keeps of it.
    StoreError failure(const std::string& what, int rc) const;

private:
    sqlite3* handle_ = nullptr;
};

class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, std::string_view text);

    // Advances to the next result row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows, then resets it for reuse.
    void run();
    void reset();

    int columnCount() const;
    int64_t columnInt(int column) const;
    std::string columnText(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN DEFERRED ... COMMIT around reads only: everything read inside sees
// one state of the database, the one its first read finds.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    void end();

private:
    Database& db_;
    bool done_ = false;
};

// BEGIN IMMEDIATE ... COMMIT; a transaction left uncommitted rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace qudrim::store
