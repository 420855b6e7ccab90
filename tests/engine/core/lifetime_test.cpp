#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/task.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Lifetime = EngineTest;

struct Creature : Referable {
  explicit Creature(int& alive) : alive(alive) { ++alive; }
  ~Creature() override { --alive; }

  Routine Breathe() {
    while (true) {
      co_await NextFrame();
      ++alive;
      --alive;
    }
  }

  Task<> Await(Task<int> answer, int* heard) { *heard = co_await answer; }

  int& alive;
  Ref<Creature> rival;
};

TEST_F(Lifetime, AnEndedThingIsReadableUntilItsLastRefGoes) {
  int alive = 0;
  Graveyard graveyard;
  auto creature = std::make_unique<Creature>(alive);
  Ref<Creature> ref = creature.get();
  graveyard.Add(std::move(creature));
  Step();
  EXPECT_EQ(ref->alive, 1);
  ref = nullptr;
  Step();
  EXPECT_EQ(alive, 0);
  EXPECT_THROW((void)ref->alive, NullReference);
}

TEST_F(Lifetime, ClearingAGraveyardCutsCycles) {
  int alive = 0;
  Graveyard graveyard;
  auto a = std::make_unique<Creature>(alive);
  auto b = std::make_unique<Creature>(alive);
  a->rival = b.get();
  const Ref<Creature> ref = b->rival = a.get();
  graveyard.Add(std::move(a));
  graveyard.Add(std::move(b));
  Step();
  EXPECT_EQ(alive, 2);
  graveyard.Clear();
  EXPECT_FALSE(ref);
  Step();
  EXPECT_EQ(alive, 0);
}

// What a graveyard keeps for reuse has let go of what it held, at the time it would have been freed; beyond
// the number kept, the rest is freed as before.
TEST_F(Lifetime, AGraveyardKeepsUnheldSparesThatLetGo) {
  int alive = 0;
  Graveyard graveyard;
  graveyard.KeepSpares(1, [](Referable& spare) { static_cast<Creature&>(spare).rival = nullptr; });
  auto held = std::make_unique<Creature>(alive);
  Ref<Creature> ref = held.get();
  auto a = std::make_unique<Creature>(alive);
  auto b = std::make_unique<Creature>(alive);
  a->rival = b->rival = held.get();
  graveyard.Add(std::move(held));
  graveyard.Add(std::move(a));
  graveyard.Add(std::move(b));
  EXPECT_EQ(graveyard.TakeSpare(), nullptr);
  Step();
  EXPECT_EQ(alive, 2);  // the one held, and one spare
  ref = nullptr;
  Step();
  EXPECT_EQ(alive, 1);  // The spare no longer held it.
  std::unique_ptr<Referable> spare = graveyard.TakeSpare();
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(static_cast<Creature&>(*spare).rival);
  EXPECT_EQ(graveyard.TakeSpare(), nullptr);
}

struct Token final : Referable {
  int value = 0;
};

// An object made again in place keeps its slot for the next Ref, unless a Ref still holds the old one.
TEST_F(Lifetime, AThingMadeAgainInPlaceKeepsItsSlotForTheNextRef) {
  Token token;
  token.value = 5;
  Ref<Token> ref = &token;
  EXPECT_THROW(MakeAgainInPlace(token), std::logic_error);
  EXPECT_EQ(ref->value, 5);
  ref = nullptr;
  Token& again = MakeAgainInPlace(token);
  EXPECT_EQ(again.value, 0);
  EXPECT_EQ(CountAllocations([&] { ref = &again; }), 0);
  EXPECT_EQ(ref.Get(), &again);
}

TEST_F(Lifetime, AnEventCallsASnapshotAndForgetsEndedOwners) {
  int alive = 0;
  std::string calls;
  auto owner = std::make_unique<Creature>(alive);
  Event<char> event;
  event.Subscribe([&](char) {
    owner.reset();
    event.Subscribe([&](char letter) { calls += letter; });
  });
  event.Subscribe(owner.get(), [&](char) { calls += "never"; });
  event('a');
  event('b');
  EXPECT_EQ(calls, "b");
}

// Threads add and remove listeners while the main thread raises: no change is lost to another that came at
// the same moment, a listener that stays hears every call, and one that has gone hears no more.
TEST_F(Lifetime, ListenersComeAndGoFromAnyThreadWhileAnEventIsRaised) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  constexpr int kKept = 25;
  Event<int> event;
  std::atomic<int> stayingHeard{0};
  std::atomic<int> keptHeard{0};
  std::atomic<int> goneHeard{0};
  event.Subscribe([&](int) { ++stayingHeard; });
  std::atomic<bool> go{false};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        auto kept = std::make_shared<std::atomic<bool>>(round < kKept);
        const ListenerId id = event.Subscribe([&, kept](int) { (*kept ? keptHeard : goneHeard)++; });
        if (*kept) continue;  // These stay to the end.
        event.Unsubscribe(id);
      }
      ++finished;
    });
  }
  go = true;
  int raised = 0;
  while (finished < kThreads) {
    event(raised);
    ++raised;
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(stayingHeard, raised);
  // A call that took its snapshot before a removal may still reach the removed listener; once every
  // removal has returned, none does.
  keptHeard = 0;
  stayingHeard = 0;
  goneHeard = 0;
  event(-1);
  EXPECT_EQ(stayingHeard, 1);
  EXPECT_EQ(keptHeard, kThreads * kKept) << "a subscription was lost to another made at the same time";
  EXPECT_EQ(goneHeard, 0) << "a removal was lost to another change made at the same time";
}

TEST_F(Lifetime, MemberCoroutinesAreDroppedWithTheirObject) {
  int alive = 0;
  int heard = 0;
  auto creature = std::make_unique<Creature>(alive);
  const RoutineHandle routine = RoutineScheduler::Start(creature->Breathe(), nullptr);
  const TaskSource<int> answer;
  const Task<> task = creature->Await(answer.GetTask(), &heard);
  creature.reset();
  answer.Complete(7);
  Step();
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_FALSE(task.IsPending());
  EXPECT_EQ(heard, 0);
}

Task<int> Doubled(Task<int> number, std::shared_ptr<int>) { co_return 2 * co_await number; }

TEST_F(Lifetime, ATaskChainFinishesOrIsDroppedWhole) {
  const auto token = std::make_shared<int>();
  for (const bool answered : {true, false}) {
    std::optional<TaskSource<int>> source(std::in_place);
    const Task<int> chain = Doubled(Doubled(source->GetTask(), token), token);
    EXPECT_EQ(token.use_count(), 3);
    if (answered) source->Complete(5);
    source.reset();
    EXPECT_EQ(token.use_count(), 1);
    ASSERT_EQ(chain.IsCompleted(), answered);
    if (answered) EXPECT_EQ(chain.Result(), 20);
  }
}

Task<int> Failing() {
  throw std::runtime_error("boom");
  co_return 0;
}

TEST_F(Lifetime, ATasksErrorReachesItsAwaiterOrTheLog) {
  EXPECT_THROW(Doubled(Failing(), nullptr).Result(), std::runtime_error);
  ExpectError("boom");
  Failing();
}

Routine Stumble() {
  co_await RealSeconds(0.1f);
  throw std::runtime_error("tripped");
}

Routine Tour(std::string* trace) {
  *trace += "a";
  co_await NextPhysicsStep();
  *trace += Clock::InFixedStep() ? "b" : "?";
  co_await Seconds(0.5f);
  *trace += "c";
  try {
    co_await Stumble();
  } catch (const std::runtime_error&) {
    *trace += "d";
  }
}

TEST_F(Lifetime, RoutinesWaitOnTheRightClocks) {
  std::string trace;
  RoutineScheduler::Start(Tour(&trace), nullptr);
  EXPECT_EQ(trace, "a");
  StepSeconds(0.4f);
  Clock::SetTimeScale(0);
  StepSeconds(1);
  EXPECT_EQ(trace, "ab");
  Clock::SetTimeScale(1);
  ASSERT_TRUE(StepUntil([&] { return trace == "abc"; }, 0.2f));
  Clock::SetTimeScale(0);
  StepSeconds(0.15f);
  EXPECT_EQ(trace, "abcd");
}

}  // namespace
}  // namespace engine
