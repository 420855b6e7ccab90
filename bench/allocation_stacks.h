#pragma once

namespace game {

// Where timed frames allocate. With DUSKMERE_ALLOCATION_STACKS in the environment, a benchmark that counts
// allocations keeps one of these over its timed frames: every allocation counted meanwhile leaves its call
// stack, and the stacks are printed as it goes, the most frequent first, with their source lines.
class AllocationStacks {
 public:
  AllocationStacks();
  AllocationStacks(const AllocationStacks&) = delete;
  AllocationStacks& operator=(const AllocationStacks&) = delete;
  ~AllocationStacks();

 private:
  bool on;
};

}  // namespace game
