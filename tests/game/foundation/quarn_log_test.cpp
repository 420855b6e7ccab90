/*
 * Compares the two outlets of the log: the entries handed to its own callback and the lines that
 * reach the general log. The fixture records both as short strings. The switches are static, so a
 * test that turns one must turn it back.
 */
#include "game/foundation/quarn_log.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ProjectLog : public testing::Test {
 protected:
  void SetUp() override {
    QuarnLog::callback.Subscribe([this](const QuarnLog::Entry& entry) {
      heard.push_back(fmt::format("{}:{}", entry.tag, entry.message));
    });
    OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      printed.push_back(fmt::format("{}:{}", static_cast<int>(level), message));
    });
  }
  void TearDown() override {
    // Both lambdas hold the fixture's address, so they must go before it does.
    QuarnLog::callback.Clear();
    OnLog().Clear();
  }

  std::vector<std::string> heard;
  std::vector<std::string> printed;
};

TEST_F(ProjectLog, SubscribersHearTheBareMessageAndThePrintCarriesTheTag) {
  QuarnLog::Info("IO", "saved");
  QuarnLog::Highlight("ML", "ready");
  QuarnLog::HideTag = true;
  QuarnLog::Warning("IO", "late");
  QuarnLog::Assert("Test", true, "fine");
  QuarnLog::Assert("Test", false, "broken");
  QuarnLog::Exception("IO", std::runtime_error("lost"));
  // The true assert leaves no trace; the false one is heard but not printed. HideTag strips the
  // tag from the printed lines, not from the entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"IO:saved", "ML:ready", "IO:late", "Test:broken", "IO:lost"}));
  EXPECT_EQ(printed, (std::vector<std::string>{"0:[IO] saved", "0:<color=#10FF10>[ML] ready</color>",
                                               "1:late", "2:lost"}));
  QuarnLog::HideTag = false;
}

TEST_F(ProjectLog, TheSwitchesAndFiltersStopEntries) {
  QuarnLog::Enabled = false;
  QuarnLog::Info("Early", "dropped");
  QuarnLog::Enabled = true;
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(QuarnLog::GetCurrentAllTags().contains("Early"));

  QuarnLog::Info("Seen", "one");
  QuarnLog::SetFilters(false);
  QuarnLog::Info("Seen", "two");
  QuarnLog::Info("New", "three");
  QuarnLog::SetFilters(true, {"Seen"});
  QuarnLog::PrintToPlayerLog = false;
  QuarnLog::Info("Seen", "four");
  QuarnLog::PrintToPlayerLog = true;
  // Switching the filters off stops "two", whose tag was already known, but not "three", whose tag
  // is new. "four" is heard without being printed.
  EXPECT_EQ(heard, (std::vector<std::string>{"Seen:one", "New:three", "Seen:four"}));
  EXPECT_EQ(printed.size(), 2u);
}

}  // namespace
}  // namespace game
