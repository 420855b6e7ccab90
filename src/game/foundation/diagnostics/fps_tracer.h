#pragma once

namespace game {

// Frame-rate statistics: the latest frames, and the time spent in each band of five frames a second.
class FPSTracer {
 public:
  static constexpr int SectionAmount = 21;
  static constexpr int SectionRange = 5;
  static constexpr int MaxRecordFrameCount = 100;
  static constexpr float SmoothTime = 0.5f;  // seconds

  void Reset() { *this = {}; }
  // Traces the current frame.
  void Update();
  void AddFrame(float seconds);

  float FPS() const { return fps; }
  float MinFPS() const { return minFPS; }
  float AllTimeAverageFPS() const { return static_cast<float>(totalFrameCount / totalTime); }
  float SmoothFPS() const { return GetRecentAverageFPS(); }
  float MinSmoothFPS() const { return GetRecentMinimumFPS(); }
  float GetRecentAverageFPS() const;
  float GetRecentMinimumFPS() const;
  // The average and the longest frame time of the latest `window` seconds.
  void GetRecentFrameInfo(float& average, float& longest, float window) const;
  // The share of the traced time that each band holds.
  std::array<float, SectionAmount> GetFPSDistribution(float& mean, float& variance) const;

 private:
  double totalTime = 0;
  int totalFrameCount = 0;
  float fps = 0;
  float minFPS = std::numeric_limits<float>::infinity();
  std::array<double, SectionAmount> fpsSections{};
  std::array<float, MaxRecordFrameCount> frameDeltaTimes{};
  int nextFrameIndex = 0;
};

}  // namespace game
