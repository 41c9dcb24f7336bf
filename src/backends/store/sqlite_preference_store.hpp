#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <string>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/memory_preference_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace backends {

// The preference store kept in one SQLite file. Reads come from the in-memory map loaded at
// open. Every set is committed before it returns (write-ahead log, synchronous=NORMAL), so a
// killed process loses nothing already set; power loss is covered by Flush, whose disk work
// runs on a worker thread with its own connection, so no caller ever waits on the disk. The
// worker also starts the log over whenever it is empty or all copied into the file (at open,
// after a flush): the write that starts it syncs the log's new header, and so a set never does.
// Sets, DeleteAll and Flush are meant for one thread (the main thread).
class SqlitePreferenceStore : public engine::MemoryPreferenceStore {
 public:
  // Opens the store at `file`, creating it if missing. A file that is not a sound store of
  // ours (not a database, foreign schema, failed check, bad row) is moved aside to
  // "<file>.damaged-YYYYMMDD-HHMMSS" with an error in the log, and a fresh store takes its
  // place. Returns null, after logging the path and the reason, when the file cannot be
  // opened for writing.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

  // Waits for any pending flush, makes everything durable once more and closes the file.
  ~SqlitePreferenceStore() override;

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteAll() override;
  // Only signals the worker; flushes that arrive while it is busy share its next pass.
  void Flush() override;

  // Blocks until every flush requested so far has been carried out (tests and tools).
  void WaitForFlush();

  const std::filesystem::path& File() const { return file_; }

 private:
  SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, sqlite3* workerDb);

  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int walPages);
  // The main connection's busy handler: tries again every few tens of microseconds while a
  // lock is held, giving up after as long as SQLite's own wait did while the store opened.
  static int OnMainBusy(void* self, int tries);
  void RequestWorkerPass();
  void WorkerLoop();
  // Returns whether the log is now all copied into the file.
  bool MakeDurable();
  // A write that changes nothing, starting the log over on the worker's connection: the sync
  // of the new log's header falls here rather than on the next set.
  void StartLogOver();
  // Runs a write; on failure the key (or the deletion) is kept pending, and on success after
  // failures everything pending is written. Returns whether this write reached the file.
  bool Commit(sqlite3_stmt* statement, std::string_view key);
  // Steps a bound statement and resets it; the error text when it failed.
  int Step(sqlite3_stmt* statement, std::string& error);
  bool BindCurrent(std::string_view key);
  void WritePending();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;        // main thread only
  sqlite3* workerDb_ = nullptr;  // worker thread only
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool writeFailing_ = false;
  std::chrono::steady_clock::time_point busySince_;  // when the main connection's wait began
  // What could not be written (a full disk): kept in memory and written once the store
  // works again, at the next set, flush or close.
  std::set<std::string, std::less<>> pendingKeys_;
  bool pendingDeleteAll_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable passDone_;
  std::uint64_t requested_ = 0;  // passes asked for
  std::uint64_t completed_ = 0;  // requests covered by a finished pass
  bool stopping_ = false;
  std::thread worker_;
};

// The store of a session whose file cannot be written: it starts from what the file held (or
// empty) and keeps every change in memory only. The file is never touched.
class UnsavedPreferenceStore : public engine::MemoryPreferenceStore {
 public:
  explicit UnsavedPreferenceStore(Values values = {}) {
    values_ = std::move(values);
  }
  bool SavesProgress() const override { return false; }
};

// The game's store: SqlitePreferenceStore at dataDir/"prefs.db", creating dataDir if needed.
// When the file cannot be written (a read-only directory, a full disk), logs why and returns
// an UnsavedPreferenceStore with what the file holds, read without writing, so the saved game
// is shown; when nothing can be read either, an empty one, so the game still runs.
std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

}  // namespace backends
