#include "backends/store/sqlite_preference_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.hpp"

namespace backends {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// The layout of our file. A file whose version or table differs is not ours.
constexpr int kLayoutVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT) WITHOUT ROWID";
constexpr std::int64_t kKindInt = 0;
constexpr std::int64_t kKindText = 1;

// Past this many pages in the log the worker folds it back into the database file. The main
// connection's own automatic checkpoint is replaced by this, since it would sync on the
// main thread.
constexpr int kCheckpointPages = 256;
// SQLite starts the log over only when a write finds it fully copied into the file, which a
// writer that never pauses (a key set every frame) can keep from happening. Past this many
// frames the worker forces the restart; see MakeDurable.
constexpr int kRestartFrames = 4096;
// How long a write waits for a lock held elsewhere before it gives up (the value is then
// kept pending): a second copy of the game on the same file may hold one for a while.
constexpr int kMainBusyMs = 1000;
constexpr int kWorkerBusyMs = 5000;
// The main thread's wait between tries. The store's own worker holds the write lock for a
// sync of a few milliseconds at most; SQLite's own busy wait sleeps 1, 2, 5, 10 ms between
// tries, and so would hold a set up to twice as long as the lock is held.
constexpr std::chrono::microseconds kMainBusyStep{20};

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
using Values = engine::MemoryPreferenceStore::Values;

// A damaged file is moved aside and replaced; an unusable one (no write access, I/O error,
// a lock held elsewhere) is left alone, since the next start may well succeed.
enum class Problem { None, Damaged, Unusable };
struct Outcome {
  Problem problem = Problem::None;
  std::string reason;
};

Outcome Damaged(std::string reason) { return {Problem::Damaged, std::move(reason)}; }

Outcome Failure(sqlite3* db, int rc, std::string_view doing, bool reading = false) {
  int primary = rc & 0xff;
  // While its content is read, only the surroundings (the disk, the system, another process)
  // excuse an error: anything else ("unsupported file format", say) is in the file itself.
  bool surroundings = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
                      primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                      primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
  bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (reading && !surroundings);
  std::string reason(doing);
  reason += ": ";
  reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The system's own word ("Permission denied", "Is a directory") says more than SQLite's.
  if (int error = db ? sqlite3_system_errno(db) : 0; error != 0) {
    reason += " (" + std::generic_category().message(error) + ")";
  }
  return {damaged ? Problem::Damaged : Problem::Unusable, std::move(reason)};
}

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted.append(path.string()).push_back('\'');
  return quoted;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

// Runs a query for its first row's first column. SQLITE_DONE when there is no row.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement statement;
  int rc = Prepare(db, sql, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return rc;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
  return SQLITE_OK;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  Statement statement;
  int rc = Prepare(db, sql, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return rc;
  out = sqlite3_column_int64(statement.get(), 0);
  return SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would store as NULL, not "".
  sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// At a connection's first read SQLite's page cache sets room aside for 20 pages at once (some
// 85 KiB); our file is a few pages, so each page is allocated as it is read instead. This has
// to be said before SQLite starts up, and once: the process's first connection starts it.
int OpenSqlite(const char* name, int flags, sqlite3** out) {
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
  return sqlite3_open_v2(name, out, flags, nullptr);
}

Outcome OpenConnection(const fs::path& file, int busyMs, Db& out) {
  sqlite3* raw = nullptr;
  int rc = OpenSqlite(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, &raw);
  out.reset(raw);
  if (rc != SQLITE_OK) return Failure(raw, rc, "cannot open it for writing");
  sqlite3_extended_result_codes(raw, 1);
  // Closing the last connection would fold a leftover log into the file: a file that fails
  // its checks must be moved aside as it was found. Turned back on once the file is trusted.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly opens a write-protected file for reading only; we need to write.
  if (sqlite3_db_readonly(raw, "main") != 0) return {Problem::Unusable, "the file is read-only"};
  sqlite3_busy_timeout(raw, busyMs);
  return {};
}

// Tells an empty file (fresh) from one of ours; anything else is not ours. Writes nothing, so
// a file that turns out damaged is moved aside exactly as it was found.
Outcome CheckLayout(sqlite3* db, bool& fresh) {
  std::int64_t version = 0;
  std::int64_t objects = 0;
  int rc = QueryInt(db, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot read its layout", true);

  fresh = version == 0 && objects == 0;
  if (fresh) return {};
  if (version != kLayoutVersion) {
    return Damaged("unknown layout version " + std::to_string(version));
  }
  std::string sql;
  rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type='table' AND name='prefs'", sql);
  if (rc == SQLITE_DONE || (rc == SQLITE_OK && sql != kCreateTable)) {
    return Damaged("the prefs table is missing or has another layout");
  }
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot read its layout", true);
  return {};
}

Outcome CreateTable(sqlite3* db) {
  std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                       "; PRAGMA user_version=" + std::to_string(kLayoutVersion) + "; COMMIT";
  int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  Outcome outcome = Failure(db, rc, "cannot create the table");
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return outcome;
}

// Loads every row, checking each: a row we would never have written means the file is not
// what we left behind, and nothing of it is trusted.
Outcome LoadRows(sqlite3* db, Values& values) {
  Statement statement;
  int rc = Prepare(db, "SELECT key, kind, int_value, text_value FROM prefs", statement);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot read its rows", true);
  sqlite3_stmt* row = statement.get();
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return Damaged("a key that is not text");
    std::string key = ColumnText(row, 0);
    std::int64_t kind = sqlite3_column_type(row, 1) == SQLITE_INTEGER
                            ? sqlite3_column_int64(row, 1)
                            : std::int64_t{-1};
    if (kind == kKindInt) {
      std::int64_t number = sqlite3_column_int64(row, 2);
      if (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
          number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return Damaged("a bad number for key '" + key + "'");
      }
      values.insert_or_assign(std::move(key), static_cast<std::int32_t>(number));
    } else if (kind == kKindText && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
      values.insert_or_assign(std::move(key), ColumnText(row, 3));
    } else {
      return Damaged("a bad value for key '" + key + "'");
    }
  }
  if (rc != SQLITE_DONE) return Failure(db, rc, "cannot read its rows", true);
  return {};
}

struct Opened {
  Db db;
  Db workerDb;
  Statement setInt;
  Statement setText;
  Statement deleteAll;
  Values values;
};

Outcome OpenFile(const fs::path& file, Opened& opened) {
  Outcome outcome = OpenConnection(file, kMainBusyMs, opened.db);
  if (outcome.problem != Problem::None) return outcome;
  sqlite3* db = opened.db.get();

  // Everything is checked before anything is written. The first statement that touches the
  // file is where a file that is not a database shows.
  std::string check;
  int rc = QueryText(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot read it", true);
  if (check != "ok") return Damaged("check failed: " + check);
  bool fresh = false;
  outcome = CheckLayout(db, fresh);
  if (outcome.problem == Problem::None && !fresh) outcome = LoadRows(db, opened.values);
  if (outcome.problem != Problem::None) return outcome;

  // A fresh file has nothing to lose, so it goes over to the log and gets its table without
  // waiting for the disk (at the first start, the syncs would hold up the first frame): a crash
  // meanwhile leaves at worst a damaged empty file, moved aside at the next start.
  if (fresh) {
    rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "cannot configure it");
  }
  std::string mode;
  rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot switch it to a write-ahead log");
  if (mode != "wal") return {Problem::Unusable, "cannot use a write-ahead log (mode " + mode + ")"};
  if (fresh) {
    outcome = CreateTable(db);
    if (outcome.problem != Problem::None) return outcome;
  }
  // NORMAL: a commit reaches the log before the set returns (safe against a killed process)
  // but is synced only by a checkpoint, which the worker runs on Flush.
  // No journal_size_limit: it makes the writer truncate the log when it restarts, and a
  // truncate can block for tens of milliseconds (a file system that discards freed blocks).
  // The worker keeps the log from growing past about kRestartFrames pages instead.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot configure it");

  rc = Prepare(db,
               "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
               "VALUES(?1, 0, ?2, NULL)",
               opened.setInt);
  if (rc == SQLITE_OK) {
    rc = Prepare(db,
                 "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                 "VALUES(?1, 1, NULL, ?2)",
                 opened.setText);
  }
  if (rc == SQLITE_OK) rc = Prepare(db, "DELETE FROM prefs", opened.deleteAll);
  if (rc != SQLITE_OK) return Failure(db, rc, "cannot prepare its statements");
  // Trusted now: the last close may fold the log in and remove it, as usual.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  outcome = OpenConnection(file, kWorkerBusyMs, opened.workerDb);
  if (outcome.problem != Problem::None) return outcome;
  // The worker's checkpoints sync the log and the file at this level.
  rc = sqlite3_exec(opened.workerDb.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failure(opened.workerDb.get(), rc, "cannot configure it");
  return {};
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Renames a damaged file out of the way, keeping it for whoever wants to look at it.
bool MoveAside(const fs::path& file, const std::string& reason) {
  std::error_code ec;
  std::string stamp = ".damaged-" + Timestamp();
  fs::path aside = WithSuffix(file, stamp);
  for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
    aside = WithSuffix(file, stamp + "-" + std::to_string(n));
  }
  fs::rename(file, aside, ec);
  if (ec) {
    Log::Error("Preferences: " + Quoted(file) + " is damaged (" + reason +
               ") and could not be moved aside to " + Quoted(aside) + ": " + ec.message());
    return false;
  }
  // The log may hold the last writes, so it goes along under the matching name (SQLite then
  // finds it when the damaged copy is opened). The shared-memory index is rebuilt from the
  // log, so it is simply removed. A log left in place would be replayed into the fresh file.
  fs::path wal = WithSuffix(file, "-wal");
  if (fs::exists(wal, ec)) {
    fs::rename(wal, WithSuffix(aside, "-wal"), ec);
    if (ec) fs::remove(wal, ec);
    if (ec) {
      Log::Error("Preferences: could not move aside or remove " + Quoted(wal) + ": " +
                 ec.message());
      return false;
    }
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  Log::Error("Preferences: " + Quoted(file) + " was damaged (" + reason + "); moved it aside to " +
             Quoted(aside) + " and started a fresh store");
  return true;
}

// Syncs the connection's handle on the log directly; SQLITE_CANTOPEN when it has none open.
int SyncLog(sqlite3* db) {
  sqlite3_file* wal = nullptr;
  int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal);
  if (rc != SQLITE_OK) return rc;
  if (wal == nullptr || wal->pMethods == nullptr) return SQLITE_CANTOPEN;
  return wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
}

// Whether a key already holds this value of this type.
template <class T, class V>
bool Holds(const engine::PreferenceStore::Value* current, const V& value) {
  const auto* stored = current ? std::get_if<T>(current) : nullptr;
  return stored && *stored == value;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file) {
  for (bool firstTry = true;; firstTry = false) {
    Opened opened;
    Outcome outcome = OpenFile(file, opened);
    if (outcome.problem == Problem::None) {
      std::unique_ptr<SqlitePreferenceStore> store(
          new SqlitePreferenceStore(file, opened.db.release(), opened.workerDb.release()));
      store->setInt_ = opened.setInt.release();
      store->setText_ = opened.setText.release();
      store->deleteAll_ = opened.deleteAll.release();
      store->values_ = std::move(opened.values);
      return store;
    }
    if (outcome.problem == Problem::Damaged && firstTry) {
      opened = Opened();  // close the file before renaming it
      if (MoveAside(file, outcome.reason)) continue;
      return nullptr;
    }
    Log::Error("Preferences: cannot use " + Quoted(file) + ": " + outcome.reason);
    return nullptr;
  }
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, sqlite3* db, sqlite3* workerDb)
    : file_(std::move(file)), db_(db), workerDb_(workerDb) {
  sqlite3_wal_hook(db_, &SqlitePreferenceStore::OnWalCommit, this);
  // From here on the worker shares the file (while opening, only another process could).
  sqlite3_busy_handler(db_, &SqlitePreferenceStore::OnMainBusy, this);
  // A first pass at open: the log a closed store leaves is gone, and the first set would
  // otherwise start it (and sync its header) on the main thread.
  requested_ = 1;
  worker_ = std::thread([this] { WorkerLoop(); });
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  WritePending();  // a last chance for writes that failed
  {
    std::lock_guard lock(mutex_);
    ++requested_;  // one last durable pass at close
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  sqlite3_finalize(setInt_);
  sqlite3_finalize(setText_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close_v2(workerDb_);
  sqlite3_close_v2(db_);
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  // Setting what is already stored costs nothing (a game sets the same keys over and over),
  // unless saving is failing: then every set tries again.
  if (!writeFailing_ && Holds<std::int32_t>(Find(key), value)) return;
  MemoryPreferenceStore::SetInt(key, value);
  BindCurrent(key);
  Commit(setInt_, key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!writeFailing_ && Holds<std::string>(Find(key), value)) return;
  MemoryPreferenceStore::SetString(key, value);
  BindCurrent(key);
  Commit(setText_, key);
}

void SqlitePreferenceStore::DeleteAll() {
  MemoryPreferenceStore::DeleteAll();
  pendingKeys_.clear();  // deleted anyway
  Commit(deleteAll_, {});
}

// Binds the key's value as held in memory to the statement that writes its type.
bool SqlitePreferenceStore::BindCurrent(std::string_view key) {
  const Value* value = Find(key);
  if (!value) return false;
  if (const auto* number = std::get_if<std::int32_t>(value)) {
    BindText(setInt_, 1, key);
    sqlite3_bind_int(setInt_, 2, *number);
  } else {
    BindText(setText_, 1, key);
    BindText(setText_, 2, std::get<std::string>(*value));
  }
  return true;
}

int SqlitePreferenceStore::Step(sqlite3_stmt* statement, std::string& error) {
  int rc = sqlite3_step(statement);
  error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  // Reset at once: a statement left open would hold a snapshot and stall checkpoints.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

bool SqlitePreferenceStore::Commit(sqlite3_stmt* statement, std::string_view key) {
  std::string error;
  if (Step(statement, error) == SQLITE_DONE) {
    if (writeFailing_) Log::Info("Preferences: saving to " + Quoted(file_) + " works again");
    writeFailing_ = false;
    WritePending();
    return true;
  }
  if (statement == deleteAll_) {
    pendingDeleteAll_ = true;
  } else {
    pendingKeys_.emplace(key);
  }
  // The value stays in memory, pending. Report once, not on every set.
  if (!writeFailing_) {
    std::string what = "save '";
    if (statement == deleteAll_) {
      what = "delete all keys";
    } else {
      what.append(key).push_back('\'');
    }
    Log::Error("Preferences: could not " + what + " in " + Quoted(file_) + ": " + error +
               "; kept to be written when saving works again");
  }
  writeFailing_ = true;
  return false;
}

// Oldest first: a deletion that failed goes before the keys set after it, which are then
// every key in memory.
void SqlitePreferenceStore::WritePending() {
  if (!pendingDeleteAll_ && pendingKeys_.empty()) return;
  std::string error;
  std::size_t written = 0;
  if (pendingDeleteAll_) {
    if (Step(deleteAll_, error) != SQLITE_DONE) {
      writeFailing_ = true;
      return;
    }
    pendingDeleteAll_ = false;
    for (const auto& [key, value] : values_) pendingKeys_.insert(key);
  }
  while (!pendingKeys_.empty()) {
    const auto key = pendingKeys_.begin();
    if (BindCurrent(*key)) {
      sqlite3_stmt* statement = std::holds_alternative<std::int32_t>(*Find(*key)) ? setInt_ : setText_;
      if (Step(statement, error) != SQLITE_DONE) {
        writeFailing_ = true;
        return;
      }
      ++written;
    }
    pendingKeys_.erase(key);
  }
  writeFailing_ = false;
  Log::Info("Preferences: wrote the " + std::to_string(written) + " keys kept while saving failed");
}

void SqlitePreferenceStore::Flush() {
  WritePending();
  RequestWorkerPass();
}

void SqlitePreferenceStore::WaitForFlush() {
  std::unique_lock lock(mutex_);
  std::uint64_t target = requested_;
  passDone_.wait(lock, [&] { return completed_ >= target; });
}

int SqlitePreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  if (walPages >= kCheckpointPages) static_cast<SqlitePreferenceStore*>(self)->RequestWorkerPass();
  return SQLITE_OK;
}

int SqlitePreferenceStore::OnMainBusy(void* self, int tries) {
  auto& since = static_cast<SqlitePreferenceStore*>(self)->busySince_;
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) since = now;
  if (now - since >= std::chrono::milliseconds(kMainBusyMs)) return 0;
  std::this_thread::sleep_for(kMainBusyStep);
  return 1;
}

void SqlitePreferenceStore::RequestWorkerPass() {
  {
    std::lock_guard lock(mutex_);
    ++requested_;
  }
  wake_.notify_one();
}

void SqlitePreferenceStore::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ != completed_ || stopping_; });
    if (requested_ == completed_) return;  // stopping, nothing left to do
    // Every request up to here was made after its sets were committed, so one pass that
    // starts now covers them all.
    std::uint64_t target = requested_;
    const bool closing = stopping_;
    lock.unlock();
    // Not when closing: the close folds the log in and removes it.
    if (MakeDurable() && !closing) StartLogOver();
    lock.lock();
    completed_ = target;
    passDone_.notify_all();
  }
}

bool SqlitePreferenceStore::MakeDurable() {
  // A passive checkpoint never blocks the main thread's writes. It syncs the log before
  // copying it into the file and syncs the file once all of it is copied.
  int logFrames = -1;
  int copiedFrames = -1;
  int rc = sqlite3_wal_checkpoint_v2(workerDb_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                     &copiedFrames);
  const bool copied = rc == SQLITE_OK && logFrames == copiedFrames;
  if (!copied) {
    // Part of the log was held back (a reader in another process, say), and the log may not
    // have been synced. It still holds every committed set, so sync it directly.
    rc = SyncLog(workerDb_);
    if (rc != SQLITE_OK) {
      Log::Warning("Preferences: could not make " + Quoted(file_) +
                   " safe against power loss: " + sqlite3_errstr(rc));
    }
  }
  if (logFrames >= kRestartFrames) {
    // A restart checkpoint holds writes back while it copies and syncs the rest: one hitch
    // of the main thread, paid only when the log has grown this far without a pause.
    rc = sqlite3_wal_checkpoint_v2(workerDb_, "main", SQLITE_CHECKPOINT_RESTART, nullptr,
                                   nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
      Log::Warning("Preferences: could not start the log of " + Quoted(file_) +
                   " over: " + sqlite3_errstr(rc));
    }
    return rc == SQLITE_OK;
  }
  return copied;
}

void SqlitePreferenceStore::StartLogOver() {
  // The rows rewritten as they are: each changed and changed back, in place (a kind of 0 or 1
  // takes no bytes), since SQLite skips writing a row that is unchanged. Not the first page
  // (the layout version), which a crash would leave in the log to mask a damaged file header;
  // that only when there is no row. A set that comes meanwhile waits for this write
  // (OnMainBusy), as it would otherwise have waited for the sync itself. The first sync of a
  // connection's handle on the log also syncs the directory: done here, before the write
  // lock is taken, so that such a set waits for the new header's sync alone.
  SyncLog(workerDb_);
  const int before = sqlite3_total_changes(workerDb_);
  int rc = sqlite3_exec(workerDb_,
                        "BEGIN IMMEDIATE; UPDATE prefs SET kind = 1 - kind; UPDATE prefs SET kind = 1 - kind; COMMIT",
                        nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(workerDb_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && sqlite3_total_changes(workerDb_) == before) {
    const std::string sql = "PRAGMA user_version=" + std::to_string(kLayoutVersion);
    rc = sqlite3_exec(workerDb_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    Log::Warning("Preferences: could not start the log of " + Quoted(file_) + " over: " + sqlite3_errstr(rc));
  }
}

namespace {

// Reads every value of a store file without writing anything, not even the files beside it.
// A database in WAL mode needs its shared-memory index; where none can be made, the file is
// read as immutable (the log, if any, is then left unread).
Outcome ReadWithoutWriting(const fs::path& file, Values& values) {
  Outcome outcome;
  for (const std::string& name : {file.string(), "file:" + file.string() + "?immutable=1"}) {
    sqlite3* raw = nullptr;
    int rc = OpenSqlite(name.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &raw);
    Db db(raw);
    if (rc != SQLITE_OK) {
      outcome = Failure(raw, rc, "cannot open it for reading");
      continue;
    }
    sqlite3_extended_result_codes(raw, 1);
    std::string check;
    rc = QueryText(raw, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
      outcome = Failure(raw, rc, "cannot read it");
      continue;
    }
    if (check != "ok") return Damaged("check failed: " + check);
    bool fresh = false;
    outcome = CheckLayout(raw, fresh);
    values.clear();
    if (outcome.problem == Problem::None && !fresh) outcome = LoadRows(raw, values);
    return outcome;
  }
  return outcome;
}

}  // namespace

std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const fs::path& dataDir) {
  constexpr const char* kUnsaved = "Preferences: progress will not be saved in this session";
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    Log::Error("Preferences: cannot create the data directory " + Quoted(dataDir) + ": " +
               ec.message());
    Log::Warning(kUnsaved);
    return std::make_unique<UnsavedPreferenceStore>();
  }
  const fs::path file = dataDir / "prefs.db";
  if (auto store = SqlitePreferenceStore::Open(file)) return store;
  // The file could not be opened for writing: show what it holds, and leave it as it is.
  Values values;
  if (fs::is_regular_file(file, ec)) {
    if (Outcome read = ReadWithoutWriting(file, values); read.problem != Problem::None) {
      Log::Error("Preferences: cannot read " + Quoted(file) + " either: " + read.reason);
      values.clear();
    } else {
      Log::Warning("Preferences: " + Quoted(file) + " is read without writing; the saved game is shown");
    }
  }
  Log::Warning(kUnsaved);
  return std::make_unique<UnsavedPreferenceStore>(std::move(values));
}

}  // namespace backends
