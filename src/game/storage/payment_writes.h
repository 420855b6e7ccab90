// The writes of the player's files and of the exchanges' journal while an online exchange pays. Each is
// logged, and those of the program's first payment are numbered, so that a test can see how many a payment
// makes; a test that sets DUSKMERE_END_AT_PAYMENT_WRITE to one of those numbers has the game end there at
// once, before making that write, as a kill would end it.
#pragma once

#include <string>
#include <string_view>

namespace game::PaymentWrites {

// While one lives, the exchange of that id is paying. Nesting keeps the outer one's id.
class Paying {
 public:
  explicit Paying(std::string id);
  ~Paying();
  Paying(const Paying&) = delete;
  Paying& operator=(const Paying&) = delete;

 private:
  bool outer = false;
};

// Called just before each write of a save or of the journal; `file` names it for the log.
void Before(std::string_view file);

}  // namespace game::PaymentWrites
