/*
 * Forwards log calls from the shared LogHelper to the store installed by Init, and implements the
 * in-memory store. The level and tag overloads of ConcreteLog end in AddLog, which appends one
 * entry to a list and may then echo it to the engine log. Reads and searches go over the same list
 * under the same mutex and return copies of the texts. Init has to come first: without a store,
 * LogHelper drops what it is given and its searches answer false.
 */
#include "sdk/transport/core/log_helper.h"

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/transport/core/time_util.h"

namespace sdk {

ENGINE_DESCRIBE(LogData) { ENGINE_FIELDS(logType, Tag1, Tag2, data, UnixTick); }

void ConcreteLog::ShowLog(const std::string& data, LogType logType) {
  switch (logType) {
    case LogType::Error: engine::LogError("{}", data); break;
    case LogType::Warning: engine::LogWarning("{}", data); break;
    default: engine::LogInfo("{}", data); break;
  }
}

// The inner scope ends the lock before the echo, so writing to the engine log never holds up other
// threads that use the list.
void ConcreteLog::AddLog(const std::string& data, LogType logType, const std::string& tag1, int tag2) {
  {
    const std::scoped_lock locked(lock);
    logDatas.push_back({logType, tag1, tag2, data, TimeUtil::Unix(TimeUtil::Now())});
  }
  if (LogHelper::IsShowLog) ShowLog(data, logType);
}

// Only the data text of an entry is returned, since ToString gives nothing else; level, tags and
// time stay behind.
std::vector<std::string> ConcreteLog::GetAllLog() {
  const std::scoped_lock locked(lock);
  std::vector<std::string> texts;
  for (const LogData& entry : logDatas) texts.push_back(entry.ToString());
  return texts;
}

void ConcreteLog::ClearLog() {
  const std::scoped_lock locked(lock);
  logDatas.clear();
}

void ConcreteLog::ReadLog(const std::string& data) {
  // Parsed before the lock is taken, so other threads wait only for the insert. The entries are
  // appended with their own times, so reading the same text twice stores them twice.
  const auto entries = engine::FromJson<std::vector<LogData>>(data);
  const std::scoped_lock locked(lock);
  logDatas.insert(logDatas.end(), entries.begin(), entries.end());
}

// The test runs with the lock held and the mutex is not recursive, so a test must not call back
// into the store.
template <class Test>
bool ConcreteLog::Find(Test test, std::vector<std::string>& result) {
  const std::scoped_lock locked(lock);
  std::vector<std::string> found;
  for (const LogData& entry : logDatas)
    if (test(entry)) found.push_back(entry.ToString());
  if (found.empty()) return false;
  result = std::move(found);
  return true;
}

bool ConcreteLog::FindLog(const std::string& keyword, std::vector<std::string>& result) {
  // A case-sensitive substring match on the data text alone; an empty keyword matches every entry.
  return Find([&](const LogData& entry) { return entry.data.find(keyword) != std::string::npos; }, result);
}

bool ConcreteLog::FindTagLog(const std::string& tag, std::vector<std::string>& result) {
  return Find([&](const LogData& entry) { return entry.Tag1 == tag; }, result);
}

bool ConcreteLog::FindTagLog(int tag, std::vector<std::string>& result) {
  // Entries logged without a number tag carry -1, so searching for -1 finds those.
  return Find([&](const LogData& entry) { return entry.Tag2 == tag; }, result);
}

void LogHelper::Init(std::shared_ptr<ILog> store, bool force) {
  if (IsInit && !force) {
    // With a store in place, this message is recorded in the store that is being kept.
    LogError(
        "请勿重复设置log代理，如果需要重置代理，请将force参数改为true强制设置，重置log代理可能造成当前日志数"
        "据丢"
        "失");
    return;
  }
  // Entries are not carried over: a forced change starts with whatever the new store holds.
  agent = std::move(store);
  IsInit = true;
}

void LogHelper::ShowLog(const std::string& data, LogType logType) {
  if (agent) agent->ShowLog(data, logType);
}
void LogHelper::Log(const std::string& data) {
  if (agent) agent->Log(data);
}
void LogHelper::Log(const std::string& data, const std::string& tag) {
  if (agent) agent->Log(data, tag);
}
void LogHelper::Log(const std::string& data, int tag) {
  if (agent) agent->Log(data, tag);
}
void LogHelper::LogWarning(const std::string& message) {
  if (agent) agent->LogWarning(message);
}
void LogHelper::LogWarning(const std::string& message, const std::string& tag) {
  if (agent) agent->LogWarning(message, tag);
}
void LogHelper::LogWarning(const std::string& message, int tag) {
  if (agent) agent->LogWarning(message, tag);
}
void LogHelper::LogError(const std::string& message) {
  if (agent) agent->LogError(message);
}
void LogHelper::LogError(const std::string& message, const std::string& tag) {
  if (agent) agent->LogError(message, tag);
}
void LogHelper::LogError(const std::string& message, int tag) {
  if (agent) agent->LogError(message, tag);
}

std::optional<std::vector<std::string>> LogHelper::GetAllLog() {
  // Lets a caller tell a missing store from an empty one, which gives an empty list.
  if (!agent) return std::nullopt;
  return agent->GetAllLog();
}
void LogHelper::ClearLog() {
  if (agent) agent->ClearLog();
}
void LogHelper::AddLog(const std::string& data, LogType logType, const std::string& tag1, int tag2) {
  if (agent) agent->AddLog(data, logType, tag1, tag2);
}
void LogHelper::ReadLog(const std::string& data) {
  if (agent) agent->ReadLog(data);
}
bool LogHelper::FindLog(const std::string& keyword, std::vector<std::string>& result) {
  // The comma clears the caller's list first, then yields false, so no earlier matches remain in
  // it.
  if (!agent) return result.clear(), false;
  return agent->FindLog(keyword, result);
}
bool LogHelper::FindTagLog(const std::string& tag, std::vector<std::string>& result) {
  if (!agent) return result.clear(), false;
  return agent->FindTagLog(tag, result);
}
bool LogHelper::FindTagLog(int tag, std::vector<std::string>& result) {
  if (!agent) return result.clear(), false;
  return agent->FindTagLog(tag, result);
}

}  // namespace sdk
