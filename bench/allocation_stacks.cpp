/*
 * Records the call stack of each allocation the engine's watcher reports, then groups equal stacks
 * and prints them to stderr. The constructor readies a table of fixed size and installs Keep; the
 * destructor removes Keep before Print runs, as printing allocates too. The table and its counters
 * are shared by all instances, so only one should be switched on at a time.
 */
#include "allocation_stacks.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/allocations.h"

namespace game {
namespace {

constexpr int kDepth = 28;
constexpr int kSkipped = 2;  // the watcher and operator new
constexpr size_t kMostStacks = 1 << 14;

struct Stack {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  size_t size = 0;
};

// Filled while allocations are counted, so it must not allocate itself.
std::array<Stack, kMostStacks>* stacks = nullptr;
size_t stackCount = 0;
size_t missed = 0;

void Keep(size_t size) {
  // Once 16384 stacks are held, further allocations are only counted, and Print reports them as
  // not kept.
  if (stackCount == stacks->size()) {
    ++missed;
    return;
  }
  Stack& stack = (*stacks)[stackCount++];
  // At most kDepth frames are stored, innermost first, so deeper stacks that differ only in their
  // outer callers are counted as one.
  stack.depth = backtrace(stack.frames.data(), kDepth);
  stack.size = size;
}

// "function at file:line" for each address, inlined callers included, by the tool that reads the debug lines.
std::string Describe(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return "?";
  // A return address is just past its call.
  const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
  char command[1024];
  std::snprintf(command, sizeof command, "addr2line -C -f -i -p -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                static_cast<unsigned long>(offset));
  std::string text;
  if (FILE* tool = popen(command, "r")) {
    char line[2048];
    while (std::fgets(line, sizeof line, tool)) text += std::string("      ") + line;
    pclose(tool);
  }
  if (text.empty() || text.find("??") != std::string::npos)
    text = std::string("      ") + (info.dli_sname ? info.dli_sname : "?") + " in " + info.dli_fname + "\n";
  return text;
}

void Print() {
  std::map<std::vector<void*>, std::pair<size_t, size_t>> counted;  // frames → count, bytes
  for (size_t i = 0; i < stackCount; ++i) {
    const Stack& stack = (*stacks)[i];
    // A stack of depth 1 gives from = 1 and so an empty key, not a range that ends before it
    // begins.
    const int from = std::min(kSkipped, stack.depth);
    auto& [count, bytes] = counted[{stack.frames.begin() + from, stack.frames.begin() + stack.depth}];
    ++count;
    bytes += stack.size;
  }
  std::vector<std::pair<std::vector<void*>, std::pair<size_t, size_t>>> sorted(counted.begin(),
                                                                               counted.end());
  std::ranges::stable_sort(sorted,
                           [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  // Stacks share many frames, and each description starts a process, so each address is described
  // once.
  std::map<void*, std::string> described;
  std::fprintf(stderr, "%zu allocations in %zu stacks%s\n", stackCount, sorted.size(),
               missed ? (", " + std::to_string(missed) + " not kept").c_str() : "");
  for (const auto& [frames, figures] : sorted) {
    std::fprintf(stderr, "  %zu allocations, %zu bytes:\n", figures.first, figures.second);
    for (void* frame : frames) {
      auto [found, added] = described.try_emplace(frame);
      if (added) found->second = Describe(frame);
      std::fputs(found->second.c_str(), stderr);
    }
  }
}

}  // namespace

AllocationStacks::AllocationStacks() : on(std::getenv("DUSKMERE_ALLOCATION_STACKS") != nullptr) {
  if (!on) return;
  if (!stacks) stacks = new std::array<Stack, kMostStacks>;
  stackCount = missed = 0;
  // The first walk of a stack loads the unwinder, which allocates.
  std::array<void*, kDepth> warm{};
  backtrace(warm.data(), kDepth);
  // Installed last, so that neither the table's own allocation nor the warm-up walk is kept.
  engine::WatchAllocations(Keep);
}

AllocationStacks::~AllocationStacks() {
  if (!on) return;
  engine::WatchAllocations(nullptr);
  Print();
}

}  // namespace game
