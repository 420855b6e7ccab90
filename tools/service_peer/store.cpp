/*
 * Wraps one SQLite connection that the peer's threads share, and keeps JSON records by kind and
 * key, and named values, in two tables. Statements with parameters go through Impl::Run, scripts
 * through sqlite3_exec, and both run under the one mutex. Transaction holds that mutex from BEGIN
 * to COMMIT, so other threads cannot slip a statement into it; the mutex is recursive so that the
 * work inside can call the store again. Failures surface as std::runtime_error.
 */
#include "service_peer/store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace service_peer {

struct Store::Impl {
  sqlite3* db = nullptr;
  std::recursive_mutex mutex;

  // sqlite3_errmsg describes the latest call on the connection, so call this straight after the
  // one that failed, before anything else touches db.
  [[noreturn]] void Fail(std::string_view what) const {
    throw std::runtime_error(fmt::format("service peer state: {}: {}", what, sqlite3_errmsg(db)));
  }

  // Runs one statement and hands each row to `row`.
  void Run(std::string_view sql, const std::vector<Value>& parameters, std::vector<Row>* rows) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed because the view need not end in a NUL. Only the first statement in the
    // text is compiled; several at once need ExecuteScript.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement, nullptr) != SQLITE_OK) Fail(sql);
    // Finalizes the statement on every way out, including the throws from Fail below, by which
    // time the message has been built.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    for (int i = 0; i < int(parameters.size()); ++i) {
      const Value& value = parameters[i];
      // A Value holds one alternative, so just one of these branches binds. SQLite numbers
      // parameters from 1, hence i + 1.
      int result = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(value)) result = sqlite3_bind_null(statement, i + 1);
      if (auto* n = std::get_if<std::int64_t>(&value)) result = sqlite3_bind_int64(statement, i + 1, *n);
      if (auto* d = std::get_if<double>(&value)) result = sqlite3_bind_double(statement, i + 1, *d);
      if (auto* s = std::get_if<std::string>(&value))
        result = sqlite3_bind_text(statement, i + 1, s->data(), int(s->size()), SQLITE_TRANSIENT);
      if (result != SQLITE_OK) Fail(sql);
    }
    for (;;) {
      int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) return;
      if (step != SQLITE_ROW) Fail(sql);
      // Without a place for rows the loop still steps on to SQLITE_DONE, so the statement runs to
      // its end.
      if (!rows) continue;
      Row& row = rows->emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        switch (sqlite3_column_type(statement, column)) {
          case SQLITE_INTEGER: row.emplace_back(std::int64_t(sqlite3_column_int64(statement, column))); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, column)); break;
          case SQLITE_NULL: row.emplace_back(nullptr); break;
          default:
            // The size comes from SQLite, so a NUL inside the value does not cut the string short.
            row.emplace_back(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                            sqlite3_column_bytes(statement, column)));
        }
      }
    }
  }
};

Store::Store(const std::filesystem::path& file) : impl(std::make_unique<Impl>()) {
  if (sqlite3_open_v2(file.c_str(), &impl->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still hands back a connection, which carries the message and has to be
    // closed; it is null only when memory ran out. The message is copied before the close, and the
    // close is done here because a constructor that throws never reaches the destructor.
    std::string message = impl->db ? sqlite3_errmsg(impl->db) : "out of memory";
    sqlite3_close(impl->db);
    throw std::runtime_error(fmt::format("service peer state: cannot open {}: {}", file.string(), message));
  }
  // A statement that finds the database locked by another connection keeps trying for up to five
  // seconds before it fails.
  sqlite3_busy_timeout(impl->db, 5000);
  // Runs on each open; IF NOT EXISTS leaves the data of an earlier run in place. The switch to WAL
  // must stay outside a transaction, where SQLite would refuse it.
  ExecuteScript(R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = NORMAL;
    CREATE TABLE IF NOT EXISTS records (kind TEXT NOT NULL, key TEXT NOT NULL, json TEXT NOT NULL,
                                        PRIMARY KEY (kind, key));
    CREATE TABLE IF NOT EXISTS peer_values (name TEXT PRIMARY KEY, value TEXT NOT NULL);
  )");
}

Store::~Store() { sqlite3_close(impl->db); }

void Store::Execute(std::string_view sql, const std::vector<Value>& parameters) {
  std::lock_guard lock(impl->mutex);
  impl->Run(sql, parameters, nullptr);
}

void Store::ExecuteScript(std::string_view sql) {
  std::lock_guard lock(impl->mutex);
  // sqlite3_exec wants a NUL-terminated string, which a view does not promise.
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(impl->db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite allocated this text, so it is copied before being freed.
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("service peer state: " + message);
  }
}

std::vector<Store::Row> Store::Query(std::string_view sql, const std::vector<Value>& parameters) {
  std::lock_guard lock(impl->mutex);
  std::vector<Row> rows;
  impl->Run(sql, parameters, &rows);
  return rows;
}

std::int64_t Store::ChangedRows() {
  std::lock_guard lock(impl->mutex);
  // Reports on the connection's latest INSERT, UPDATE or DELETE, from whichever thread. To pair it
  // with a statement of your own, run both inside one Transaction; the same goes for
  // LastInsertRow.
  return sqlite3_changes64(impl->db);
}

std::int64_t Store::LastInsertRow() {
  std::lock_guard lock(impl->mutex);
  return sqlite3_last_insert_rowid(impl->db);
}

void Store::Transaction(const std::function<void()>& work) {
  std::lock_guard lock(impl->mutex);
  // Autocommit is off while a transaction is open, so a nested call just joins the outer one. Its
  // exception has to reach the outermost call to undo anything; if the outer work catches it, the
  // writes made so far are committed with the rest.
  bool outermost = sqlite3_get_autocommit(impl->db) != 0;
  if (!outermost) return work();
  // IMMEDIATE takes the write lock up front, so waiting for another connection happens here and
  // not at a write halfway through the work.
  Execute("BEGIN IMMEDIATE");
  try {
    work();
  } catch (...) {
    Execute("ROLLBACK");
    throw;
  }
  Execute("COMMIT");
}

void Store::PutRecord(std::string_view kind, std::string_view key, std::string_view json) {
  // The primary key is the pair (kind, key), so a second put overwrites the first, while the same
  // key under another kind stays untouched.
  Execute("INSERT OR REPLACE INTO records (kind, key, json) VALUES (?, ?, ?)",
          {std::string(kind), std::string(key), std::string(json)});
}

std::optional<std::string> Store::Record(std::string_view kind, std::string_view key) {
  auto rows =
      Query("SELECT json FROM records WHERE kind = ? AND key = ?", {std::string(kind), std::string(key)});
  if (rows.empty()) return std::nullopt;
  return Text(rows[0][0]);
}

std::vector<std::pair<std::string, std::string>> Store::Records(std::string_view kind) {
  std::vector<std::pair<std::string, std::string>> records;
  // The rows are fetched in full before this returns, so the caller may change the table while
  // walking the result.
  for (const Row& row :
       Query("SELECT key, json FROM records WHERE kind = ? ORDER BY key", {std::string(kind)}))
    records.emplace_back(Text(row[0]), Text(row[1]));
  return records;
}

void Store::DeleteRecord(std::string_view kind, std::string_view key) {
  Execute("DELETE FROM records WHERE kind = ? AND key = ?", {std::string(kind), std::string(key)});
}

void Store::PutValue(std::string_view name, std::string_view value) {
  Execute("INSERT OR REPLACE INTO peer_values (name, value) VALUES (?, ?)",
          {std::string(name), std::string(value)});
}

std::optional<std::string> Store::GetValue(std::string_view name) {
  auto rows = Query("SELECT value FROM peer_values WHERE name = ?", {std::string(name)});
  // Nothing means that the name has no row; a stored empty value still comes back as a value.
  if (rows.empty()) return std::nullopt;
  return Text(rows[0][0]);
}

std::string Store::Text(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
  if (auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
  // What is left is null, which reads as empty text here and as 0 in Integer.
  return "";
}

std::int64_t Store::Integer(const Value& value) {
  if (auto* n = std::get_if<std::int64_t>(&value)) return *n;
  // The fraction is dropped towards zero, so 2.9 gives 2 and -2.9 gives -2. Text goes through
  // std::stoll, which throws when it does not start with a number.
  if (auto* d = std::get_if<double>(&value)) return std::int64_t(*d);
  if (auto* s = std::get_if<std::string>(&value)) return std::stoll(*s);
  return 0;
}

}  // namespace service_peer
