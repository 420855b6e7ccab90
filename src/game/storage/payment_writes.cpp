#include "game/storage/payment_writes.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace game::PaymentWrites {
namespace {

struct State {
  std::string paying;  // The exchange's id; empty between payments.
  std::string first;   // The program's first payment, whose writes are counted.
  int writes = 0;
  int endAt = [] {
    const char* at = std::getenv("DUSKMERE_END_AT_PAYMENT_WRITE");
    return at ? std::atoi(at) : 0;
  }();
};

State& The() {
  static State state;
  return state;
}

}  // namespace

Paying::Paying(std::string id) {
  if (!The().paying.empty()) return;
  outer = true;
  if (The().first.empty()) The().first = id;
  The().paying = std::move(id);
}

Paying::~Paying() {
  if (outer) The().paying.clear();
}

void Before(std::string_view file) {
  State& state = The();
  if (state.paying.empty()) return;
  if (state.paying != state.first) {
    engine::LogInfo("Payment write ({}) of exchange {}", file, state.paying);
    return;
  }
  const int number = ++state.writes;
  if (number == state.endAt) {
    engine::LogInfo("The game ends before payment write {} ({}) of exchange {}", number, file, state.paying);
    // As a kill: nothing more is written, flushed or cleaned up.
    ::kill(::getpid(), SIGKILL);
    std::_Exit(137);
  }
  engine::LogInfo("Payment write {} ({}) of exchange {}", number, file, state.paying);
}

}  // namespace game::PaymentWrites
