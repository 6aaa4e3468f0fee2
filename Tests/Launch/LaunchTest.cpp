#include "ServerCommandLine.h"

#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

TEST(ServerCommandLine, ParsesMapOptionsAndSwitches)
{
	const struct
	{
		const TCHAR* Line;
		bool bOk;
		const TCHAR* Url;
		int32 Port;
		double Duration;
		bool bLog;
	} Rows[] = {
		{TEXT(""), true, TEXT(""), 7777, 0.0, false},
		{TEXT("Arena?game=Deathmatch -port=7800 -duration=2.5 -log"), true, TEXT("Arena?game=Deathmatch"), 7800, 2.5, true},
		{TEXT("-PORT=9000 Docks"), true, TEXT("Docks"), 9000, 0.0, false},
		{TEXT("-nosteam -unattended"), true, TEXT(""), 7777, 0.0, false},
		{TEXT("-port=0"), false, nullptr, 0, 0, false},
		{TEXT("-port=70000"), false, nullptr, 0, 0, false},
		{TEXT("-port=77a"), false, nullptr, 0, 0, false},
		{TEXT("-port"), false, nullptr, 0, 0, false},
		{TEXT("-duration=-1"), false, nullptr, 0, 0, false},
		{TEXT("-duration=soon"), false, nullptr, 0, 0, false},
		{TEXT("MapA MapB"), false, nullptr, 0, 0, false},
	};
	for (const auto& Row : Rows)
	{
		FServerCommandLine Parsed;
		FString Error;
		const bool bOk = FServerCommandLine::Parse(Row.Line, Parsed, Error);
		EXPECT_EQ(bOk, Row.bOk) << FString(Row.Line) << " / " << Error;
		if (!Row.bOk)
		{
			EXPECT_FALSE(Error.IsEmpty());
			continue;
		}
		EXPECT_EQ(Parsed.Url, Row.Url);
		EXPECT_EQ(Parsed.Port, Row.Port);
		EXPECT_DOUBLE_EQ(Parsed.Duration, Row.Duration);
		EXPECT_EQ(Parsed.bLog, Row.bLog);
	}
}

TEST(ServerLoop, RunsAtTheTickRateUntilTheDurationOrAStop)
{
	FTestClock Clock(50.0);
	FScopedClockOverride Override(Clock);
	QLX::Launch::ResetStopRequest();

	float Total = 0.f;
	const int64 Frames = QLX::Launch::RunFixedRate(30.0, 2.0, [&](float Delta) {
		Total += Delta;
		return true;
	});
	EXPECT_GE(Frames, 59);
	EXPECT_LE(Frames, 61);
	EXPECT_NEAR(Total, 2.0f, 1.0f / 30.0f + 1e-3f);

	int64 Seen = 0;
	const int64 Stopped = QLX::Launch::RunFixedRate(30.0, 0.0, [&](float) {
		if (++Seen == 5) QLX::Launch::RequestStop();
		return true;
	});
	EXPECT_EQ(Stopped, 5) << "a stop request ends an unlimited run";
	QLX::Launch::ResetStopRequest();
}
