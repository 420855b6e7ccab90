#pragma once
// The peer's state: one SQLite file, so a restarted peer finds its accounts and seeded records again. Areas
// declare their own tables (Router::Schema), made whenever the store opens. Every call is serialised: the
// peer answers many requests at once, but one statement runs at a time, and a transaction holds the store.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace service_peer {

class Store {
 public:
  using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
  using Row = std::vector<Value>;

  // Opens (or makes) the file. Throws std::runtime_error when it cannot.
  explicit Store(const std::filesystem::path& file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // One statement with its parameters bound in order ("?"). Throws std::runtime_error with SQLite's message.
  void Execute(std::string_view sql, const std::vector<Value>& parameters = {});
  // Several statements without parameters, such as a table's creation.
  void ExecuteScript(std::string_view sql);
  std::vector<Row> Query(std::string_view sql, const std::vector<Value>& parameters = {});
  std::int64_t ChangedRows();    // by the last statement of this thread's transaction or call
  std::int64_t LastInsertRow();  // the rowid of the last insert

  // Runs `work` in one transaction, which is rolled back when it throws (and the error passed on). Calls made
  // inside it on the same thread join it; other threads wait until it ends.
  void Transaction(const std::function<void()>& work);

  // Seeded records of any kind, keyed within it, as JSON text. A record put again replaces the old one.
  void PutRecord(std::string_view kind, std::string_view key, std::string_view json);
  std::optional<std::string> Record(std::string_view kind, std::string_view key);
  std::vector<std::pair<std::string, std::string>> Records(std::string_view kind);  // key, JSON; by key
  void DeleteRecord(std::string_view kind, std::string_view key);

  // Small named values that the peer keeps across runs, such as a clock offset.
  void PutValue(std::string_view name, std::string_view value);
  std::optional<std::string> GetValue(std::string_view name);

  static std::string Text(const Value& value);  // "" for null; numbers in decimal
  static std::int64_t Integer(const Value& value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace service_peer
