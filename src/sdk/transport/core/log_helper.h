// The one log of the service packages: entries kept in memory with their level, a text tag, a number tag
// and a time, searchable, and echoed to the engine log while IsShowLog is set. No password or token is
// ever handed to it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/reflect/described.h"
#include "sdk/transport/core/singleton.h"

namespace sdk {

ENGINE_ENUM(LogType, Log = 0, Warning = 1, Error = 2);

struct LogData {
  ENGINE_RECORD(LogData)

  LogType logType = LogType::Log;
  std::string Tag1;
  int Tag2 = -1;
  std::string data;
  int64_t UnixTick = 0;

  const std::string& ToString() const { return data; }
};

class ILog {
 public:
  virtual ~ILog() = default;
  virtual void ShowLog(const std::string& data, LogType logType) = 0;
  virtual void Log(const std::string& data) = 0;
  virtual void Log(const std::string& data, const std::string& tag) = 0;
  virtual void Log(const std::string& data, int tag) = 0;
  virtual void LogWarning(const std::string& message) = 0;
  virtual void LogWarning(const std::string& message, const std::string& tag) = 0;
  virtual void LogWarning(const std::string& message, int tag) = 0;
  virtual void LogError(const std::string& message) = 0;
  virtual void LogError(const std::string& message, const std::string& tag) = 0;
  virtual void LogError(const std::string& message, int tag) = 0;
  virtual std::vector<std::string> GetAllLog() = 0;
  virtual void ClearLog() = 0;
  virtual void AddLog(const std::string& data, LogType logType, const std::string& tag1, int tag2) = 0;
  virtual void ReadLog(const std::string& data) = 0;
  // Each answers true with the texts of the matching entries, oldest first; false and no list otherwise.
  virtual bool FindLog(const std::string& keyword, std::vector<std::string>& result) = 0;
  virtual bool FindTagLog(const std::string& tag, std::vector<std::string>& result) = 0;
  virtual bool FindTagLog(int tag, std::vector<std::string>& result) = 0;
};

// The default store. Request work logs from the name-resolution worker too, so the list has a lock.
class ConcreteLog final : public ILog {
 public:
  void ShowLog(const std::string& data, LogType logType) override;
  void Log(const std::string& data) override { AddLog(data, LogType::Log, "", -1); }
  void Log(const std::string& data, const std::string& tag) override { AddLog(data, LogType::Log, tag, -1); }
  void Log(const std::string& data, int tag) override { AddLog(data, LogType::Log, "", tag); }
  void LogWarning(const std::string& message) override { AddLog(message, LogType::Warning, "", -1); }
  void LogWarning(const std::string& message, const std::string& tag) override {
    AddLog(message, LogType::Warning, tag, -1);
  }
  void LogWarning(const std::string& message, int tag) override {
    AddLog(message, LogType::Warning, "", tag);
  }
  void LogError(const std::string& message) override { AddLog(message, LogType::Error, "", -1); }
  void LogError(const std::string& message, const std::string& tag) override {
    AddLog(message, LogType::Error, tag, -1);
  }
  void LogError(const std::string& message, int tag) override { AddLog(message, LogType::Error, "", tag); }
  std::vector<std::string> GetAllLog() override;
  void ClearLog() override;
  void AddLog(const std::string& data, LogType logType, const std::string& tag1, int tag2) override;
  void ReadLog(const std::string& data) override;
  bool FindLog(const std::string& keyword, std::vector<std::string>& result) override;
  bool FindTagLog(const std::string& tag, std::vector<std::string>& result) override;
  bool FindTagLog(int tag, std::vector<std::string>& result) override;

 private:
  template <class Test>
  bool Find(Test test, std::vector<std::string>& result);

  std::mutex lock;
  std::vector<LogData> logDatas;
};

class LogHelper : public Singleton<LogHelper>, public InitEx<ILog> {
 public:
  // A second store without force is refused, and the first kept.
  void Init(std::shared_ptr<ILog> store, bool force) override;

  void ShowLog(const std::string& data, LogType logType);
  void Log(const std::string& data);
  void Log(const std::string& data, const std::string& tag);
  void Log(const std::string& data, int tag);
  void LogWarning(const std::string& message);
  void LogWarning(const std::string& message, const std::string& tag);
  void LogWarning(const std::string& message, int tag);
  void LogError(const std::string& message);
  void LogError(const std::string& message, const std::string& tag);
  void LogError(const std::string& message, int tag);
  // None without a store.
  std::optional<std::vector<std::string>> GetAllLog();
  void ClearLog();
  void AddLog(const std::string& data, LogType logType, const std::string& tag1, int tag2);
  void ReadLog(const std::string& data);
  bool FindLog(const std::string& keyword, std::vector<std::string>& result);
  bool FindTagLog(const std::string& tag, std::vector<std::string>& result);
  bool FindTagLog(int tag, std::vector<std::string>& result);

  static inline bool IsShowLog = false;

 private:
  friend class Singleton<LogHelper>;
  LogHelper() = default;

  std::shared_ptr<ILog> agent;
};

}  // namespace sdk
