/*
 * Loads the movie module at the first request and passes opening and probing on to its table of
 * functions. Without a module both answer with nothing.
 */
#include "engine/video/movie_decoder.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

void HostWarn(std::string_view message) { WriteLog(LogLevel::Warning, message); }

const MovieHost kHost{HostWarn};

// The module lies beside the program, and stays until it ends: its decoders may outlive any owner.
const MovieModule* Module() {
  // The initializer runs once, whatever its outcome: a failed load is remembered, warned of once
  // and not tried again.
  static const MovieModule* module = []() -> const MovieModule* {
    std::error_code error;
    // The link names the running program, so the working directory does not matter.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path file = folder / kMovieModuleFile;
    // Resolving every function now makes a missing one fail here, not in the middle of a movie.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      LogWarning("Movies cannot be played: {}", dlerror());
      return nullptr;
    }
    auto entry = reinterpret_cast<MovieModuleEntry>(dlsym(handle, kMovieModuleEntry));
    if (!entry) {
      LogWarning("The movie module {} has no entry", file.string());
      return nullptr;
    }
    // The host table has static storage, so the module may keep the pointer.
    return entry(&kHost);
  }();
  return module;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const Path& path) {
  const MovieModule* module = Module();
  return module ? module->open(path) : nullptr;
}

std::optional<MovieFacts> MovieDecoder::Probe(const Path& path) {
  const MovieModule* module = Module();
  return module ? module->probe(path) : std::nullopt;
}

}  // namespace engine
