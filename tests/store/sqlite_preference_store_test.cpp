#include "backends/store/sqlite_preference_store.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "support/small_disk.hpp"

namespace backends {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Built by appending: g++ 12 warns falsely on "literal" + std::string at -O3.
std::string Numbered(const char* prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file behind the store's back, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The text stored for `key` in the file alone, or nothing if the file doesn't hold it.
std::optional<std::string> RawText(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT text_value FROM prefs WHERE key = ?1", -1, &statement,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Counts the syncs one thread asks of SQLite's files, through a VFS wrapped around the default
// one while it lives (and made the default).
class SyncCounter {
 public:
  SyncCounter() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "tarnvelt-sync-counter";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.pAppData = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCounter() { sqlite3_vfs_unregister(&vfs_); }
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  // From now on the syncs asked on this thread are counted.
  void Watch() {
    watched_ = std::this_thread::get_id();
    syncs_ = 0;
  }
  int Syncs() const { return syncs_; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    SyncCounter* counter;
  };

  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncCounter*>(vfs->pAppData);
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->counter = self;
    const int rc = self->base_->xOpen(self->base_, name, wrapped->real, flags, outFlags);
    wrapped->base.pMethods = wrapped->real->pMethods ? &kMethods : nullptr;
    return rc;
  }

  static int Sync(sqlite3_file* file, int flags) {
    SyncCounter* self = reinterpret_cast<File*>(file)->counter;
    if (std::this_thread::get_id() == self->watched_) ++self->syncs_;
    return Real(file)->pMethods->xSync(Real(file), flags);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); },
      [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      &Sync,
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
      [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); },
      [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
  };

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
  std::thread::id watched_;
  std::atomic<int> syncs_{0};
};

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("tarnvelt-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level != engine::LogLevel::Error) return;
      std::lock_guard lock(mutex_);
      errors_.emplace_back(message);
    });
  }

  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / "prefs.db"; }

  std::vector<std::string> Errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
        copies.push_back(entry.path());
      }
    }
    return copies;
  }

  fs::path dir_;

 private:
  int sink_ = 0;
  std::mutex mutex_;
  std::vector<std::string> errors_;
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndTypesSurviveReopen) {
  const std::string longNumber(300, '7');
  {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    store->SetInt("zero", 0);  // a stored 0 is still a key
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetString("infinity", "∞");
    store->SetString("score", longNumber);
    store->SetString("empty", "");
    store->SetString("emptyView", std::string_view());
    store->SetString("digits", "123");  // text that looks like a number stays text
    store->SetInt("switched", 5);
    store->SetString("switched", "now text");
    store->SetString("overwritten", "first");
    store->SetString("overwritten", "second");
  }
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);

  const std::vector<PreferenceStore::Entry> expected = {
      {"digits", std::string("123")},   {"empty", std::string()},
      {"emptyView", std::string()},     {"infinity", std::string("∞")},
      {"max", INT32_MAX},               {"min", INT32_MIN},
      {"overwritten", std::string("second")}, {"score", longNumber},
      {"switched", std::string("now text")},  {"zero", 0},
  };
  const auto entries = store->Entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].value, expected[i].value) << entries[i].key;
  }

  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_EQ(store->GetString("max"), "");  // read as the other type: the default
  EXPECT_EQ(store->GetInt("digits"), 0);
  EXPECT_EQ(store->GetInt("switched"), 0);
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllPersists) {
  {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 40);
    store->SetString("board", "2,4,8");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 40);  // the same value again after a delete is a real write
    store->SetInt("after", 1);
  }
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("board"));
  EXPECT_EQ(store->GetInt("coins"), 40);
  EXPECT_EQ(store->GetInt("after"), 1);
}

void StoreWithKeys(const fs::path& file) {
  auto store = SqlitePreferenceStore::Open(file);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 20; ++i) store->SetInt(Numbered("key", i), i);
}

// Runs `work` on a store in a child process that is then killed, as a crash would: no
// destructor, no flush; only what each set committed on its own can remain.
void RunAndKill(const fs::path& file, const std::function<void(PreferenceStore&)>& work) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqlitePreferenceStore::Open(file);
    if (!store) _exit(2);
    work(*store);
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_F(SqlitePreferenceStoreTest, SetSurvivesProcessKill) {
  RunAndKill(File(), [](PreferenceStore& store) {
    store.SetInt("coins", 1234);
    store.SetString("board", "2,4,8,16");
  });
  if (HasFatalFailure()) return;

  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_EQ(store->GetString("board"), "2,4,8,16");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileTakesItsLogAlong) {
  // A crash leaves the log beside the file; then the file's header gets damaged. (The file
  // is closed cleanly first so that its pages live in the file, not only in the log.)
  StoreWithKeys(File());
  RunAndKill(File(), [](PreferenceStore& store) { store.SetString("board", "2,4,8"); });
  if (HasFatalFailure()) return;
  const fs::path log = fs::path(File()) += "-wal";
  ASSERT_TRUE(fs::exists(log));
  const std::string logBytes = ReadBytes(log);
  WriteBytes(File(), std::string(100, '\x5a'));
  const std::string fileBytes = ReadBytes(File());

  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Entries().empty());  // the old log was not replayed into the fresh file
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadBytes(copies[0]) == fileBytes) << "the damaged file was altered";
  EXPECT_TRUE(ReadBytes(fs::path(copies[0]) += "-wal") == logBytes) << "its log was altered";
}

TEST_F(SqlitePreferenceStoreTest, FlushCopiesCommittedSetsIntoTheFile) {
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  store->SetString("board", "2,4,8");
  // Until a checkpoint, the set lives only in the log: the file alone lacks it.
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(File(), copy);
  EXPECT_EQ(RawText(copy, "board"), std::nullopt);

  store->Flush();
  store->WaitForFlush();
  fs::remove(copy);
  fs::copy_file(File(), copy);
  EXPECT_EQ(RawText(copy, "board"), "2,4,8");
}

TEST_F(SqlitePreferenceStoreTest, LogIsFoldedIntoTheFileWithoutFlush) {
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 1000; ++i) store->SetString(Numbered("key", i), "value");
  store->WaitForFlush();  // the checkpoints the long log asked for
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(File(), copy);
  EXPECT_EQ(RawText(copy, "key0"), "value");
}

TEST_F(SqlitePreferenceStoreTest, WritesInterleavedWithFlushesAllPersist) {
  {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 2000; ++i) {
      store->SetInt(Numbered("n", i % 300), i);
      if (i % 7 == 0) store->Flush();
    }
    store->Flush();  // still pending when the store is destroyed
  }
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Entries().size(), 300u);
  for (int k = 0; k < 300; ++k) {
    const int lastSet = 1999 - (1999 - k) % 300;
    EXPECT_EQ(store->GetInt(Numbered("n", k)), lastSet);
  }
  EXPECT_TRUE(Errors().empty());
}

// A set never waits on the disk: the log's new header, written by the first write after the
// store opens (a closed store leaves no log) or after a flush copied it all into the file, is
// synced by the store's worker, not by the thread that sets.
TEST_F(SqlitePreferenceStoreTest, NoSetSyncsAfterOpeningOrAFlush) {
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "a fresh file" : "a file of an earlier session");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!fresh) StoreWithKeys(File());
    SyncCounter counter;
    {
      auto store = SqlitePreferenceStore::Open(File());
      ASSERT_NE(store, nullptr);
      store->WaitForFlush();
      counter.Watch();
      store->SetInt("coins", 1);
      EXPECT_EQ(counter.Syncs(), 0) << "the first set after opening";
      for (int i = 2; i <= 4; ++i) {
        store->Flush();
        store->WaitForFlush();
        store->SetInt("coins", i);
        EXPECT_EQ(counter.Syncs(), 0) << "the first set after flush " << i - 1;
      }
    }
    EXPECT_EQ(SqlitePreferenceStore::Open(File())->GetInt("coins"), 4);
  }
  EXPECT_TRUE(Errors().empty());
}

// The write lock held by another connection (the store's worker starting the log over, or a
// second copy of the game): a set waits for it as long as it is held, up to a second; past
// that the value is kept pending and written by the next set that can write.
TEST_F(SqlitePreferenceStoreTest, ASetWaitsForAWriteLockHeldElsewhereUpToASecond) {
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  store->WaitForFlush();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  for (const int holdMs : {30, 1500}) {
    SCOPED_TRACE("held for " + std::to_string(holdMs) + " ms");
    const std::string key = Numbered("held", holdMs);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->SetString(key, "2,4,8");
    release.join();
    const bool waited = holdMs < 1000;
    EXPECT_EQ(RawText(File(), key).has_value(), waited);
    EXPECT_EQ(Errors().size(), waited ? 0u : 1u);
  }
  sqlite3_close(other);
  store->SetString("after", "16");
  EXPECT_EQ(RawText(File(), "held1500"), "2,4,8");
  EXPECT_EQ(RawText(File(), "after"), "16");
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedFileTest : public SqlitePreferenceStoreTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndReplacedByAFreshStore) {
  GetParam().damage(File());
  if (HasFatalFailure()) return;
  const std::string damagedBytes = ReadBytes(File());

  {
    auto store = SqlitePreferenceStore::Open(File());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("coins", 7);
  }
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadBytes(copies[0]) == damagedBytes) << "the damaged copy was altered";
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string() + "'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];

  // The fresh store is a sound one: it keeps its value and is not moved aside again.
  auto store = SqlitePreferenceStore::Open(File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const fs::path& file) { WriteBytes(file, std::string(4096, '\x5a')); }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& file) { RawExec(file, "CREATE TABLE scores(x)"); }},
        DamageCase{"RowWeNeverWrite",
                   [](const fs::path& file) {
                     StoreWithKeys(file);
                     RawExec(file, "INSERT INTO prefs VALUES('odd', 7, NULL, NULL)");
                   }},
        DamageCase{"NumberOutOfRange",
                   [](const fs::path& file) {
                     StoreWithKeys(file);
                     RawExec(file, "UPDATE prefs SET int_value = 4294967296 WHERE key = 'key1'");
                   }},
        DamageCase{"UnsupportedSchemaFormat",
                   [](const fs::path& file) {
                     StoreWithKeys(file);
                     WriteBytes(file, std::string("\0\0\0\x09", 4), 44);  // the schema format number
                   }},
        DamageCase{"BrokenPage",
                   [](const fs::path& file) {
                     StoreWithKeys(file);
                     WriteBytes(file, std::string(4096, '\xff'), 4096);  // the table's page
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

struct UnusableCase {
  const char* name;
  // Prepares dir and returns the data directory to open, plus the path the error must name.
  std::function<std::pair<fs::path, fs::path>(const fs::path& dir)> prepare;
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableLocationTest : public SqlitePreferenceStoreTest,
                             public ::testing::WithParamInterface<UnusableCase> {};

// Each of these fails even for root, which ignores permission bits.
TEST_P(UnusableLocationTest, FallsBackToMemoryWithAnError) {
  const auto [dataDir, named] = GetParam().prepare(dir_);
  auto store = OpenPreferenceStore(dataDir);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);

  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(named.string()), std::string::npos) << errors[0];
  EXPECT_TRUE(DamagedCopies().empty());  // unusable is not damaged: nothing is moved
}

INSTANTIATE_TEST_SUITE_P(
    Location, UnusableLocationTest,
    ::testing::Values(
        UnusableCase{"UnderARegularFile",
                     [](const fs::path& dir) {
                       WriteBytes(dir / "file", "x");
                       return std::make_pair(dir / "file" / "data", dir / "file" / "data");
                     }},
        UnusableCase{"DataDirectoryIsAFile",
                     [](const fs::path& dir) {
                       WriteBytes(dir / "file", "x");
                       return std::make_pair(dir / "file", dir / "file");
                     }},
        UnusableCase{"StoreFileIsADirectory",
                     [](const fs::path& dir) {
                       fs::create_directories(dir / "prefs.db");
                       return std::make_pair(dir, dir / "prefs.db");
                     }}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) {
      return std::string(info.param.name);
    });

// A disk that cannot be written at start (read-only, or full) must not hide the intact save:
// the game reads it without writing, says progress will not be saved, and the file stays
// exactly as it was.
TEST_F(SqlitePreferenceStoreTest, AReadOnlyOrFullDiskAtStartShowsTheSaveAndLeavesTheFileAlone) {
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    tarnvelt::test::SmallDisk disk(1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    const fs::path file = disk.Path() / "prefs.db";
    {
      auto store = SqlitePreferenceStore::Open(file);
      ASSERT_NE(store, nullptr);
      store->SetString("saveTileNumbers", "2,4,8");
      store->SetInt("gameCoinsCount", 250);
    }
    const std::string bytes = ReadBytes(file);
    if (readOnly) {
      disk.MakeReadOnly();
    } else {
      disk.Fill();
    }

    auto store = OpenPreferenceStore(disk.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->SavesProgress());
    EXPECT_EQ(store->GetString("saveTileNumbers"), "2,4,8");
    EXPECT_EQ(store->GetInt("gameCoinsCount"), 250);
    store->SetInt("gameCoinsCount", 7);
    EXPECT_EQ(store->GetInt("gameCoinsCount"), 7) << "changes live on in memory";
    store.reset();
    EXPECT_EQ(ReadBytes(file), bytes);
    for (const auto& entry : fs::directory_iterator(disk.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
  }
}

// Keys written once and never again (a name, a counter) must not be lost to a disk that was
// full for a while: they wait in memory and reach the file once it has room again.
TEST_F(SqlitePreferenceStoreTest, WritesThatFailedOnAFullDiskAreWrittenOnceItHasRoom) {
  tarnvelt::test::SmallDisk disk(1 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  const fs::path file = disk.Path() / "prefs.db";
  const std::string big(64 * 1024, 'n');  // more than the log can take without growing
  {
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("before", 1);
    disk.Fill();
    store->SetString("playerName", big);
    store->SetString("K", big + "K");
    store->SetInt("coins", 42);
    ASSERT_FALSE(Errors().empty()) << "the disk was full";
    EXPECT_FALSE(RawText(file, "playerName").has_value());
    EXPECT_TRUE(store->GetString("playerName") == big) << "kept in memory meanwhile";

    disk.Free();
    store->SetInt("after", 2);  // the first write that works carries the others along
    EXPECT_TRUE(RawText(file, "playerName") == big);
    EXPECT_TRUE(RawText(file, "K") == big + "K");
  }
  auto reopened = SqlitePreferenceStore::Open(file);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("before"), 1);
  EXPECT_TRUE(reopened->GetString("playerName") == big);
  EXPECT_TRUE(reopened->GetString("K") == big + "K");
  EXPECT_EQ(reopened->GetInt("coins"), 42);
  EXPECT_EQ(reopened->GetInt("after"), 2);
}

// A flush alone also writes what is pending, and so does a deletion of everything that failed.
TEST_F(SqlitePreferenceStoreTest, AFailedDeletionOfEverythingIsRedoneBeforeTheLaterKeys) {
  tarnvelt::test::SmallDisk disk(1 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  const fs::path file = disk.Path() / "prefs.db";
  const std::string big(64 * 1024, 'b');
  {
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    // The worker's pass at open is over: it cannot fold these sets in and start the log over
    // in its room, where the deletion would then fit on the full disk.
    store->WaitForFlush();
    for (int i = 0; i < 8; ++i) store->SetString(Numbered("old", i), big.substr(0, 16 * 1024));
    ASSERT_TRUE(Errors().empty());
    disk.Fill();
    store->DeleteAll();
    ASSERT_TRUE(RawText(file, "old0").has_value()) << "the deletion failed";
    store->SetString("new", big);
    disk.Free();
    store->Flush();
    store->WaitForFlush();
    EXPECT_FALSE(RawText(file, "old0").has_value());
    EXPECT_TRUE(RawText(file, "new") == big);
  }
  auto reopened = SqlitePreferenceStore::Open(file);
  ASSERT_NE(reopened, nullptr);
  const auto entries = reopened->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "new");
}

TEST_F(SqlitePreferenceStoreTest, OpenPreferenceStoreCreatesAMissingDirectory) {
  const fs::path dataDir = dir_ / "deep" / "er" / "tarnvelt";
  {
    auto store = OpenPreferenceStore(dataDir);
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    store->SetString("board", "2,4");
  }
  EXPECT_TRUE(fs::is_regular_file(dataDir / "prefs.db"));
  EXPECT_EQ(OpenPreferenceStore(dataDir)->GetString("board"), "2,4");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace backends
