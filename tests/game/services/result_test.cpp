// The bridge's outcome values: what each answers on success and on failure, and how a service failure is
// carried under an affair's code.
#include "game/services/result.h"

#include <gmock/gmock.h>

#include "sdk/transport/core/result.h"
#include "sdk/transport/core/service_core.h"

namespace game {
namespace {

TEST(ServiceResult, DataAndErrorAnswerOnlyOnTheirSide) {
  const Result<int, AffairFailure> ok = 5;
  const Result<int, AffairFailure> failed = AffairFailure(AffairErrorCode::RemoteConfig);
  EXPECT_EQ(ok.Unwrap(), 5);
  EXPECT_EQ(ok.Error(), nullptr);
  EXPECT_EQ(failed.Data(), nullptr);
  EXPECT_EQ(failed.UnwrapOr(9), 9);
  EXPECT_THAT([&] { (void)failed.Unwrap(); },
              testing::ThrowsMessage<std::logic_error>("Unwrap panic! Error: RemoteConfig"));

  // Without data a success still answers none for its data.
  const IResult<std::monostate, AffairFailure>& empty = Result<AffairFailure>::Ok();
  EXPECT_TRUE(empty.IsOk());
  EXPECT_EQ(empty.Data(), nullptr);
  EXPECT_EQ(empty.Error(), nullptr);
  EXPECT_FALSE(Result<AffairFailure>(AffairErrorCode::Announcements).IsOk());
}

TEST(ServiceResult, TheServiceSideSeesTheSameOutcome) {
  const sdk::Result<int, VerifyErrorCode> ok = Result<int, VerifyErrorCode>(4).ToQVResult();
  ASSERT_TRUE(ok.IsOk());
  EXPECT_EQ(ok.Data, 4);
  const sdk::Result<int, VerifyErrorCode> failed =
      Result<int, VerifyErrorCode>(VerifyErrorCode::Ad_Failed).ToQVResult();
  ASSERT_FALSE(failed.IsOk());
  EXPECT_EQ(failed.Error, VerifyErrorCode::Ad_Failed);
}

TEST(ServiceResult, AFailureIsItsDescriptionOrItsCodesName) {
  EXPECT_EQ(AffairFailure(AffairErrorCode::Announcements).ToString(), "Announcements");
  EXPECT_EQ(AffairFailure(AffairErrorCode::Announcements, "no list", {}).ToString(), "no list");
  EXPECT_EQ(AffairFailure(AffairErrorCode::Announcements, std::make_exception_ptr(std::runtime_error("x")))
                .GetErrorCode(),
            80400);
}

TEST(ServiceResult, AnAffairAddsTheServiceFailuresNumberToItsBase) {
  sdk::Failure<sdk::FetchConfigurationsErrorKind> unreadable{
      .Error = sdk::FetchConfigurationsErrorKind::JsonSerializationError, .Description = "not JSON"};
  const AffairFailure combined = AffairFailure::Combine(AffairErrorCode::RemoteConfig, unreadable);
  EXPECT_EQ(combined.GetErrorCode(), 80303);
  EXPECT_EQ(combined.ToString(), "not JSON");
  // Without a description the sum is not a member of the codes, and is written as its number.
  unreadable.Description.clear();
  EXPECT_EQ(AffairFailure::Combine(AffairErrorCode::RemoteConfig, unreadable).ToString(), "80303");
  EXPECT_EQ(
      AffairFailure::Combine(AffairErrorCode::Announcements, sdk::FetchAnnouncementsErrorKind::UnknownError)
          .GetErrorCode(),
      80404);
}

}  // namespace
}  // namespace game
