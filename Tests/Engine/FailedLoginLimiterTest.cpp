#include "Net/FailedLoginLimiter.h"

#include <gtest/gtest.h>

// Failed logins per address over a window.
namespace
{
	struct FAttempt
	{
		const TCHAR* Address;
		double Time;
		bool bFails;
		bool bRefused;   // refused before being judged
		bool bLogs;      // this failure writes the line
	};

	// Plays attempts against a limiter; a refused attempt is not judged, so it cannot fail.
	void Play(FFailedLoginLimiter& Limiter, std::initializer_list<FAttempt> Attempts)
	{
		int32 Step = 0;
		for (const FAttempt& Attempt : Attempts)
		{
			SCOPED_TRACE(testing::Message() << "attempt " << Step++ << " at " << Attempt.Time);
			FString Refusal;
			const bool bRefused = Limiter.ShouldRefuse(FString(Attempt.Address), Attempt.Time, Refusal);
			EXPECT_EQ(bRefused, Attempt.bRefused);
			if (bRefused)
			{
				EXPECT_EQ(Refusal, TEXT("Invalid Password")) << "the same text as a wrong password";
				continue;
			}
			FString Line;
			if (Attempt.bFails) Limiter.RecordFailure(FString(Attempt.Address), Attempt.Time, TEXT("Invalid Password"), Line);
			EXPECT_EQ(!Line.IsEmpty(), Attempt.bLogs) << TCHAR_TO_UTF8(*Line);
		}
	}
}

TEST(FailedLoginLimiter, RefusesAnAddressPastItsLimitUntilTheWindowEndsAndLogsOncePerWindow)
{
	FFailedLoginLimiter Limiter(FFailedLoginLimitSettings{3, 10.0, 100});
	Play(Limiter, {
					  {TEXT("10.0.0.1"), 0.0, true, false, false},
					  {TEXT("10.0.0.1"), 1.0, true, false, false},
					  {TEXT("10.0.0.2"), 1.5, true, false, false},  // another address has its own count
					  {TEXT("10.0.0.1"), 2.0, true, false, true},   // the third: limit reached, one line
					  {TEXT("10.0.0.1"), 2.1, false, true, false},  // refused, silently, even with the right password
					  {TEXT("10.0.0.1"), 9.9, false, true, false},
					  {TEXT("10.0.0.2"), 3.0, false, false, false}, // a success from another address
					  {TEXT("10.0.0.1"), 10.0, true, false, false}, // the window passed: a fresh start
					  {TEXT("10.0.0.1"), 11.0, true, false, false},
					  {TEXT("10.0.0.1"), 12.0, true, false, true},  // one line in the new window
					  {TEXT("10.0.0.1"), 12.5, false, true, false},
				  });
}

TEST(FailedLoginLimiter, TheLogLineNamesAddressCountAndTimeButNoOptions)
{
	FFailedLoginLimiter Limiter(FFailedLoginLimitSettings{2, 60.0, 100});
	FString Line;
	Limiter.RecordFailure(TEXT("10.0.0.9"), 100.0, TEXT("Invalid Password"), Line);
	EXPECT_TRUE(Line.IsEmpty());
	Limiter.RecordFailure(TEXT("10.0.0.9"), 130.0, TEXT("Invalid Password"), Line);
	EXPECT_EQ(Line, TEXT("2 failed logins from 10.0.0.9 within 30 seconds; its logins are refused for the next 30 seconds"));
}

TEST(FailedLoginLimiter, ZeroTurnsItOffAndMemoryStaysBounded)
{
	FFailedLoginLimiter Off(FFailedLoginLimitSettings{0, 60.0, 100});
	FString Line, Refusal;
	for (int32 i = 0; i < 50; ++i) Off.RecordFailure(TEXT("10.0.0.1"), i, TEXT("Invalid Password"), Line);
	EXPECT_FALSE(Off.ShouldRefuse(TEXT("10.0.0.1"), 50, Refusal));
	EXPECT_TRUE(Line.IsEmpty());

	FFailedLoginLimiter Bounded(FFailedLoginLimitSettings{1, 60.0, 8});
	for (int32 i = 0; i < 1000; ++i) Bounded.RecordFailure(FString::Printf(TEXT("10.0.%d.%d"), i / 256, i % 256), 1.0, TEXT("Invalid Password"), Line);
	EXPECT_LE(Bounded.NumAddresses(), 8);
	EXPECT_TRUE(Bounded.ShouldRefuse(TEXT("10.0.3.231"), 2.0, Refusal)) << "the newest are kept";
}
