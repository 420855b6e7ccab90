/*
 * Logs an uncaught exception from a terminate handler, with the user id and scene last set, and
 * deletes the stored trace file. The setters and the handler share one context, so values set
 * before Init are reported too.
 */
#include "game/foundation/diagnostics/bug_tracing.h"

#include "game/storage/game_file.h"

namespace game {
namespace {

struct CrashContext {
  std::string userId;
  int scene = 0;
  std::terminate_handler previous = nullptr;
  bool isInited = false;
};

CrashContext& Context() {
  static CrashContext context;
  return context;
}

std::string DescribeCurrentException() {
  // Null when terminate was called with no exception in flight, as when a joinable thread is
  // destroyed.
  const std::exception_ptr error = std::current_exception();
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

[[noreturn]] void ReportCrash() {
  const CrashContext& context = Context();
  WriteLog(LogLevel::Error, fmt::format("The game ended on an uncaught exception: {} (user \"{}\", scene {})",
                                        DescribeCurrentException(), context.userId, context.scene));
  if (context.previous) context.previous();
  std::abort();
}

}  // namespace

void CrashReportHelper::Init() {
  CrashContext& context = Context();
  // A second installation would return ReportCrash as the previous handler, which would then call
  // itself without end.
  if (std::exchange(context.isInited, true)) return;
  context.previous = std::set_terminate(ReportCrash);
}

void CrashReportHelper::SetUserId(std::string userId) { Context().userId = std::move(userId); }

void CrashReportHelper::SetScene(int scene) { Context().scene = scene; }

void BugTracing::ClearStorage() {
  GameFile::TryDeleteFile(GameFilePath::FromPersistent("BugTracing/0", ".dat"));
}

}  // namespace game
