/*
 * Turns frame durations into rate statistics. Each nonzero duration goes both into running totals
 * per rate band, which cover the whole trace, and into a ring of the latest frames, which the
 * recent average and minimum read backwards from the newest.
 */
#include "game/foundation/diagnostics/fps_tracer.h"

#include "game/prelude.h"

namespace game {

void FPSTracer::Update() { AddFrame(Clock::UnscaledDeltaTime()); }

void FPSTracer::AddFrame(float seconds) {
  // A zero duration has no finite rate, so it leaves every statistic untouched.
  if (seconds == 0) return;
  fps = 1 / seconds;
  const int rate = TruncateToInt(fps);
  // The last band also takes every rate above its own.
  constexpr int kTopRate = SectionRange * SectionAmount;
  // A rate of 62 falls in band 12; 105 and above go to band 20.
  const int section = rate < kTopRate ? std::max(rate / SectionRange, 0) : SectionAmount - 1;
  fpsSections[section] += seconds;
  minFPS = std::min(minFPS, fps);
  totalTime += seconds;
  ++totalFrameCount;
  frameDeltaTimes[nextFrameIndex] = seconds;
  nextFrameIndex = (nextFrameIndex + 1) % MaxRecordFrameCount;
}

float FPSTracer::GetRecentAverageFPS() const {
  float average = 0;
  float longest = 0;
  GetRecentFrameInfo(average, longest, SmoothTime);
  // Inverting the mean duration weights frames by time, unlike averaging their rates.
  return 1 / average;
}

float FPSTracer::GetRecentMinimumFPS() const {
  float average = 0;
  float longest = 0;
  GetRecentFrameInfo(average, longest, SmoothTime);
  return 1 / longest;
}

void FPSTracer::GetRecentFrameInfo(float& average, float& longest, float window) const {
  float sum = 0;
  int count = 0;
  longest = 0;
  // The frame that crosses the window still counts: with 0.2 s frames and a 0.5 s window, three
  // are read.
  for (int index = nextFrameIndex; count < MaxRecordFrameCount && sum < window; ++count) {
    index = (index + MaxRecordFrameCount - 1) % MaxRecordFrameCount;
    sum += frameDeltaTimes[index];
    longest = std::max(longest, frameDeltaTimes[index]);
  }
  average = sum / static_cast<float>(count);
}

std::array<float, FPSTracer::SectionAmount> FPSTracer::GetFPSDistribution(float& mean,
                                                                          float& variance) const {
  std::array<float, SectionAmount> shares{};
  mean = 0;
  for (int i = 0; i < SectionAmount; ++i) {
    shares[i] = static_cast<float>(fpsSections[i] / totalTime);
    // Each band counts as its upper edge, so band 12 contributes 65.
    mean += static_cast<float>(SectionRange * (i + 1)) * shares[i];
  }
  variance = 0;
  for (int i = 0; i < SectionAmount; ++i)
    variance += Square(static_cast<float>(SectionRange * (i + 1)) - mean) * shares[i];
  return shares;
}

}  // namespace game
