#include <gmock/gmock.h>

#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/kit/util/math_util.h"
#include "sdk/kit/util/throttle_utils.h"

namespace sdk {
namespace {

class Throttle : public testing::Test {
 protected:
  void SetUp() override {
    ThrottleUtils::SetClock([this] { return now; });
  }
  void TearDown() override {
    ThrottleUtils::Clear();
    ThrottleUtils::SetClock(nullptr);
  }
  bool At(int time) {
    now = time;
    ThrottleUtils::Update();
    return ThrottleUtils::CanExecute("LoadAd");
  }

  int now = 0;
};

TEST_F(Throttle, LocksAfterTheLimitUntilTheLockRunsOut) {
  ThrottleUtils::AddThrottleMethod(
      {.Tag = "LoadAd", .DetectTimes = 1000, .LimitCounts = 1, .DeltaTimes = 0, .BaseLockTime = 100});
  EXPECT_TRUE(At(0));
  EXPECT_FALSE(At(50));
  EXPECT_FALSE(At(100));
  EXPECT_TRUE(At(160));
  EXPECT_EQ(ThrottleUtils::Find("LoadAd")->CurrentLifeStartTime, 160);
  EXPECT_TRUE(ThrottleUtils::CanExecute("Unknown"));
  EXPECT_EQ(ThrottleUtils::Find("Unknown"), nullptr);
}

TEST_F(Throttle, LocksGrowUntilACompleteReset) {
  ThrottleUtils::AddThrottleMethod(
      {.Tag = "LoadAd", .DetectTimes = 1000, .LimitCounts = 1, .DeltaTimes = 50, .BaseLockTime = 100});
  EXPECT_TRUE(At(0));
  EXPECT_FALSE(At(10));
  EXPECT_EQ(ThrottleUtils::Find("LoadAd")->LockTimes, 150);
  EXPECT_TRUE(At(170));
  EXPECT_FALSE(At(180));
  EXPECT_EQ(ThrottleUtils::Find("LoadAd")->LockTimes, 200);
  ThrottleUtils::ReFreshThrottleMethod("LoadAd", ReFreshThrottleType::Complete);
  EXPECT_TRUE(At(190));
  EXPECT_FALSE(At(200));
  EXPECT_EQ(ThrottleUtils::Find("LoadAd")->LockTimes, 150);
  // A window without a refusal ends with its time, and the next call opens another.
  ThrottleUtils::RemoveThrottleMethod("LoadAd");
  EXPECT_TRUE(At(210));
}

TEST(MathUtil, BitFields) {
  EXPECT_EQ(MathUtil::getIntegerSomeBit(0xAABBCCDD, 0, 8), 0xAAu);
  EXPECT_EQ(MathUtil::getIntegerSomeBit(0xAABBCCDD, 8, 16), 0xBBu);
  EXPECT_EQ(MathUtil::getIntegerSomeBit_FromLow(0xAABBCCDD, 0, 8), 0xDDu);
  EXPECT_EQ(MathUtil::getIntegerSomeBit_FromLow(0xAABBCCDD, 8, 16), 0xCCu);
  EXPECT_EQ(MathUtil::getIntegerSomeBit64_FromLow(0x11223344AABBCCDDull, 32, 40), 0x44u);
  EXPECT_EQ(MathUtil::getUint64SomeBit(0x11223344AABBCCDDull, 0, 8), 0x11u);
  uint32_t mask = 0;
  MathUtil::SetBit(mask, 33);
  EXPECT_EQ(mask, 2u);
  EXPECT_TRUE(MathUtil::GetBit(mask, 1));
  EXPECT_FALSE(MathUtil::GetBit(mask, 0));
}

TEST(MathUtil, PointsInTriangles) {
  struct Case {
    float x, y;
    bool inside;
  };
  // The triangle (0, 0), (4, 0), (0, 4).
  const Case cases[] = {{1, 1, true},   {0, 0, true},    {2, 0, true},    {2, 2, true},  {3, 3, false},
                        {-1, 1, false}, {10, -6, false}, {-6, 10, false}, {5, -1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtil::IsPointInTriangle(c.x, c.y, 0, 0, 4, 0, 0, 4), c.inside) << c.x << ", " << c.y;
  }
}

TEST(MathUtil, CirclesAgainstShapes) {
  EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(2, 1, 1, 0, 0, 4, 0));
  EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(2, 1.5f, 1, 0, 0, 4, 0));
  EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(5, 0, 1, 0, 0, 4, 0));
  EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(-1.5f, 0, 1, 0, 0, 4, 0));
  // A segment of one point is that point.
  EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(1, 1, 0.5f, 1, 1, 1, 1));
  EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(1.4f, 1, 0.5f, 1, 1, 1, 1));
  EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(3, 1, 0.5f, 1, 1, 1, 1));

  // The rectangle 4 wide and 2 high around the origin.
  EXPECT_TRUE(MathUtil::IsCircleIntersectRectangle(0, 0, 0.1f, 0, 0, 2, 0, 0, 1));
  EXPECT_TRUE(MathUtil::IsCircleIntersectRectangle(2.5f, 0, 1, 0, 0, 2, 0, 0, 1));
  EXPECT_FALSE(MathUtil::IsCircleIntersectRectangle(0, 3, 1, 0, 0, 2, 0, 0, 1));
  EXPECT_FALSE(MathUtil::IsCircleIntersectRectangle(2.8f, 1.8f, 1, 0, 0, 2, 0, 0, 1));

  // A quarter circle of radius 4 around +x.
  const float quarter = 3.14159265f / 2;
  EXPECT_TRUE(MathUtil::IsCircleIntersectFan(2, 0.5f, 0.1f, 0, 0, 4, 0, quarter));
  EXPECT_FALSE(MathUtil::IsCircleIntersectFan(0, 3, 0.5f, 0, 0, 4, 0, quarter));
  EXPECT_FALSE(MathUtil::IsCircleIntersectFan(6, 0, 1, 0, 0, 4, 0, quarter));
  EXPECT_TRUE(MathUtil::IsCircleIntersectFan(1, 1.6f, 0.7f, 0, 0, 4, 0, quarter));

  EXPECT_TRUE(MathUtil::isCollisionWithCircle(0, 0, 3, 4, 2, 3));
  EXPECT_FALSE(MathUtil::isCollisionWithCircle(0, 0, 3, 4, 2, 2.9f));
  EXPECT_FLOAT_EQ(MathUtil::DistanceFromPointToLine(0, 2, -1, 0, 1, 0), 2);
  EXPECT_FLOAT_EQ(MathUtil::Vec2ToAngle({0, 1}), 90);
  EXPECT_NEAR(MathUtil::AngleToVec2(180).x, -1, 1e-6);
  EXPECT_NEAR(MathUtil::AngleToVec2(180).y, 0, 1e-6);
}

TEST(SdkCallback, TextsAndEvents) {
  EXPECT_EQ(ParamLogin{}.ToString(), "ParamLogin");
  EXPECT_EQ((ParamLogin{.name = "Bob", .token = "secret", .uid = "42"}.ToString()),
            "ParamLogin name:Bob uid:42");

  UserInfo info;
  EXPECT_EQ(
      info.ToString(),
      "{\n  \"UserId\": null,\n  \"ThirdPartyUserId\": null,\n  \"UserName\": null,\n  \"ServerId\": null,\n"
      "  \"ServerName\": null,\n  \"RoleId\": null,\n  \"RoleName\": null,\n  \"RoleLevel\": null,\n"
      "  \"Extra\": null\n}");
  info.RoleId = "r1";
  info.SetUserInfoProperties({.RoleLevel = "5"});
  EXPECT_EQ(info.GetRoleLevel(), "5");
  EXPECT_EQ(info.GetRoleId(), "r1");

  SdkCallback callback;
  callback.OnAudioFocus("nobody listens");
  int heard = 0;
  const auto listener = [&](const std::string&) { ++heard; };
  const engine::ListenerId first = callback.onAudioFocus.Subscribe(listener);
  const engine::ListenerId second = callback.onAudioFocus.Subscribe(listener);
  callback.onAudioFocus.Unsubscribe(engine::ListenerId{});
  callback.OnAudioFocus("gain");
  EXPECT_EQ(heard, 2);
  callback.onAudioFocus.Unsubscribe(first);
  callback.onAudioFocus.Unsubscribe(second);
  callback.OnAudioFocus("gain");
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(callback.IsConsentFormRequired());
  callback.isConsentFormRequired = [] { return true; };
  EXPECT_TRUE(callback.IsConsentFormRequired());
}

}  // namespace
}  // namespace sdk
