/*
 * Keeps the running tweens in one list, steps them once a frame and recycles those that have
 * ended. Tweens::Run appends an entry with a rising id, and a Tween handle holds just that id and
 * looks the entry up on each call, so an old handle finds nothing. TweenStepper calls Advance in
 * the Animation stage; it steps the active tweens, then closes the gaps in the list and moves
 * ended entries to the spare list. Both lists are shared by the whole process and have no lock.
 */
#include "engine/tween/tween.h"

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

struct Running {
  // A tween whose target is gone is inactive at once, before any pass has marked or removed it.
  bool IsActive() const { return !ended && target; }

  uint64_t id = 0;
  Ref<Referable> target;
  // Called only when neither setValue nor setColor is set.
  std::function<void(float)> apply;
  // A tween between two values keeps them beside its setter, where wrapping both in `apply` would allocate.
  std::function<void(float)> setValue;
  std::function<void(Color)> setColor;
  float fromValue = 0, toValue = 0;
  Color fromColor{}, toColor{};
  std::function<void()> onComplete;
  float duration = 0;
  float elapsed = 0;  // Negative during a delay.
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool paused = false;
  bool ended = false;
};

// In order of id. Ended tweens are taken out only between passes, so callbacks may start and kill any.
std::vector<std::unique_ptr<Running>>& All() {
  // Held by pointer so that a Running keeps its address when a callback starts a tween and the
  // vector grows.
  static std::vector<std::unique_ptr<Running>> all;
  return all;
}

// Ended tweens, cleared, for the next ones to start in: a fight starts a few every frame.
std::vector<std::unique_ptr<Running>>& Spare() {
  static std::vector<std::unique_ptr<Running>> spare;
  return spare;
}

// The binary search needs ids in ascending order. Ids start at 1, so an empty handle, whose id is
// 0, finds nothing.
Running* Find(uint64_t id) {
  const auto found = std::ranges::lower_bound(All(), id, {}, &Running::id);
  return found != All().end() && (*found)->id == id && (*found)->IsActive() ? found->get() : nullptr;
}

// Visits those that were there when the walk began.
template <class Action>
void ForEachActive(Action action) {
  // Walks by index with the count fixed beforehand, because an action may append and reallocate
  // the list. A tween started during Advance therefore gets its first step in the next frame.
  for (size_t i = 0, count = All().size(); i < count; ++i) {
    if (All()[i]->IsActive()) action(*All()[i]);
  }
}

template <class Action>
void ForEachOf(const Referable& target, Action action) {
  ForEachActive([&](Running& tween) {
    if (tween.target.Get() == &target) action(tween);
  });
}

void Apply(Running& tween, float t) {
  if (tween.setValue) {
    tween.setValue(glm::mix(tween.fromValue, tween.toValue, t));
  } else if (tween.setColor) {
    // At the end the goal is handed over as it is, free of any rounding in the blend.
    tween.setColor(t == 1 ? tween.toColor : Lerp(tween.fromColor, tween.toColor, t));
  } else {
    tween.apply(t);
  }
}

void End(Running& tween, bool complete) {
  // Set before the callbacks run, so that one which kills this same tween no longer finds it and
  // cannot complete it twice.
  tween.ended = true;
  if (!complete) return;
  Apply(tween, 1);
  // Apply may have destroyed the target, so it is checked again.
  if (tween.onComplete && tween.target) tween.onComplete();
}

void Step(Running& tween, float seconds) {
  tween.elapsed += seconds;
  // Tested first, so a duration of 0 ends here and never reaches the division below. With a delay
  // of 0.5 and a duration of 1, elapsed runs from -0.5 and the tween ends after 1.5 seconds;
  // nothing is applied until elapsed is above 0.
  if (tween.elapsed >= tween.duration) {
    End(tween, /*complete=*/true);
  } else if (tween.elapsed > 0) {
    Apply(tween, Eased(tween.ease, tween.elapsed / tween.duration));
  }
}

// The share of a punch that shows at progress t: swings that die away evenly.
float PunchAt(float t, float seconds, int vibrato, float elasticity) {
  // Ten swings a second for 0.5 seconds make 5 swings, with turning points 0, 1, -0.8, 0.6, -0.4
  // and 0 at elasticity 1. Fewer than 2 swings would leave no turning point away from rest, and
  // nothing would move.
  const int swings = std::max(FloorToInt(static_cast<float>(vibrato) * seconds), 2);
  const auto turningPoint = [&](int i) {
    if (i <= 0 || i >= swings) return 0.0f;
    const float strength = 1 - static_cast<float>(i - 1) / static_cast<float>(swings);
    return i % 2 == 1 ? strength : -strength * Clamp01(elasticity);
  };
  const float position = t * static_cast<float>(swings);
  const int swing = FloorToInt(position);
  // Each swing starts fast and slows towards its turning point. With 5 swings, t = 0.3 is halfway
  // through swing 1, which goes from 1 to -0.8; the eased share of 0.75 gives -0.35. At t = 1 both
  // ends are 0, so the punch finishes at rest.
  return Lerp(turningPoint(swing), turningPoint(swing + 1),
              Eased(Ease::OutQuad, position - static_cast<float>(swing)));
}

class TweenStepper final : public System {
  void Run(Stage stage) override {
    if (stage == Stage::Animation) Tweens::Advance(Clock::DeltaTime(), Clock::UnscaledDeltaTime());
  }
};
ENGINE_SYSTEM(TweenStepper, 60);

}  // namespace

Tween Tween::SetEase(Ease ease) const {
  if (Running* tween = Find(id)) tween->ease = ease;
  return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
  if (Running* tween = Find(id)) tween->unscaled = unscaled;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Overwrites the elapsed time, so on a tween already under way this starts it over after the
  // delay. The delay runs on the same clock as the tween, scaled or real.
  if (Running* tween = Find(id)) tween->elapsed = -seconds;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (Running* tween = Find(id)) tween->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const { return Find(id) != nullptr; }

// Also true while a delay is still running.
bool Tween::IsPlaying() const {
  const Running* tween = Find(id);
  return tween && !tween->paused;
}

void Tween::Pause() const {
  if (Running* tween = Find(id)) tween->paused = true;
}

void Tween::Resume() const {
  if (Running* tween = Find(id)) tween->paused = false;
}

void Tween::Kill(bool complete) const {
  if (Running* tween = Find(id)) End(*tween, complete);
}

Tween Tweens::Run(Referable& target, float seconds, std::function<void(float)> apply) {
  static uint64_t lastId = 0;
  std::unique_ptr<Running> made;
  if (Spare().empty()) {
    made = std::make_unique<Running>();
  } else {
    made = std::move(Spare().back());
    Spare().pop_back();
  }
  Running& tween = *All().emplace_back(std::move(made));
  // Rising ids keep the list sorted as it grows at the back, which Find depends on.
  tween.id = ++lastId;
  tween.target = &target;
  tween.apply = std::move(apply);
  tween.duration = seconds > 0 ? seconds : 0;
  Tween handle;
  handle.id = tween.id;
  return handle;
}

Tween Tweens::To(Referable& target, float from, float to, float seconds, std::function<void(float)> set) {
  const Tween handle = Run(target, seconds, {});
  // Run has just appended this entry, so it is the last one. Its apply is empty, and a setter must
  // be in place before the next step.
  Running& tween = *All().back();
  tween.setValue = std::move(set);
  tween.fromValue = from;
  tween.toValue = to;
  return handle;
}

Tween Tweens::To(Referable& target, Color from, Color to, float seconds, std::function<void(Color)> set) {
  const Tween handle = Run(target, seconds, {});
  Running& tween = *All().back();
  tween.setColor = std::move(set);
  tween.fromColor = from;
  tween.toColor = to;
  return handle;
}

Tween Tweens::Move(Transform& transform, Vec3 to, float seconds) {
  // The start is read when the tween is made, not when a delay ends.
  return Run(transform, seconds, [&transform, from = transform.Position(), to](float t) {
    transform.SetPosition(glm::mix(from, to, t));
  });
}

Tween Tweens::LocalMove(Transform& transform, Vec3 to, float seconds) {
  return Run(transform, seconds, [&transform, from = transform.LocalPosition(), to](float t) {
    transform.SetLocalPosition(glm::mix(from, to, t));
  });
}

Tween Tweens::LocalMoveZ(Transform& transform, float to, float seconds) {
  // Reads x and y afresh on each call, so something else may move them while z is tweened.
  return To(transform, transform.LocalPosition().z, to, seconds,
            [&transform](float z) { transform.SetLocalPosition(Vec3(Vec2(transform.LocalPosition()), z)); });
}

Tween Tweens::Scale(Transform& transform, Vec3 to, float seconds) {
  return Run(transform, seconds, [&transform, from = transform.LocalScale(), to](float t) {
    transform.SetLocalScale(glm::mix(from, to, t));
  });
}

Tween Tweens::PunchPosition(Transform& transform, Vec3 punch, float seconds, int vibrato, float elasticity) {
  const auto apply = [=, &transform, rest = transform.LocalPosition()](float t) {
    transform.SetLocalPosition(rest + punch * PunchAt(t, seconds, vibrato, elasticity));
  };
  // PunchAt eases each swing by itself; the default OutQuad on top would crowd the swings towards
  // the start.
  return Run(transform, seconds, apply).SetEase(Ease::Linear);
}

Tween Tweens::PunchScale(Transform& transform, Vec3 punch, float seconds, int vibrato, float elasticity) {
  const auto apply = [=, &transform, rest = transform.LocalScale()](float t) {
    // The punch is added, not multiplied: 0.2 on a scale of 1 peaks at 1.2.
    transform.SetLocalScale(rest + punch * PunchAt(t, seconds, vibrato, elasticity));
  };
  return Run(transform, seconds, apply).SetEase(Ease::Linear);
}

bool Tweens::IsTweening(const Referable& target) {
  bool found = false;
  // Paused and delayed tweens count too.
  ForEachOf(target, [&](Running&) { found = true; });
  return found;
}

void Tweens::Pause(const Referable& target) {
  ForEachOf(target, [](Running& tween) { tween.paused = true; });
}

void Tweens::Resume(const Referable& target) {
  ForEachOf(target, [](Running& tween) { tween.paused = false; });
}

void Tweens::TogglePause(const Referable& target) {
  ForEachOf(target, [](Running& tween) { tween.paused = !tween.paused; });
}

void Tweens::Kill(const Referable& target, bool complete) {
  // Tweens that a completion callback starts on the same target survive, since the walk stops at
  // the earlier count.
  ForEachOf(target, [complete](Running& tween) { End(tween, complete); });
}

// Must not be called from a tween's callback: the inner call would shrink the list under the outer
// walk.
void Tweens::Advance(float scaledSeconds, float realSeconds) {
  ForEachActive([&](Running& tween) {
    if (tween.paused) return;
    // A step that Guarded reports as failed ends its tween without completing it.
    if (!Guarded("Tween", [&] { Step(tween, tween.unscaled ? realSeconds : scaledSeconds); }))
      tween.ended = true;
  });
  std::vector<std::unique_ptr<Running>>& all = All();
  size_t kept = 0;
  // Closes the gaps without changing the order. If 5 of the ids 4, 5 and 6 has ended, 4 stays, 5
  // goes to the spares, 6 moves to slot 1 and the size becomes 2.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]->IsActive()) {
      if (kept != i) all[kept] = std::move(all[i]);
      ++kept;
    } else {
      *all[i] = Running{};
      Spare().push_back(std::move(all[i]));
    }
  }
  all.resize(kept);
}

}  // namespace engine
