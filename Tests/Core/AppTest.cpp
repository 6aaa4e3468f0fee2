/*
 * Checks process-wide state and the thin layer over the operating system: the exit request, role
 * flags, project name, clock values, the unattended switch, environment variables, error texts and
 * process exit. Because such state outlives a test, the tests clear it or put it back when they
 * change it. Log lines are read through a capture object that exists before the call under test.
 * Answers that depend on the machine are compared with the matching C or POSIX call instead of a
 * fixed value.
 */
#include "CoreGlobals.h"
#include "HAL/PlatformMisc.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

TEST(CoreGlobalsTest, EngineExitRequestLogsItsReason)
{
	QLX::Core::ClearEngineExitRequest();
	FOutputDeviceCapture Capture;
	EXPECT_FALSE(IsEngineExitRequested());

	RequestEngineExit(TEXT("Called from Blueprint"));
	EXPECT_TRUE(IsEngineExitRequested());
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogCore")), TEXT("Engine exit requested (reason: Called from Blueprint)")));

	// A second request says so; from another thread it is seen all the same.
	std::thread Other([] { RequestEngineExit(FString(TEXT("again"))); });
	// Joining first ensures that the worker's request has been made and logged before the capture
	// is searched.
	Other.join();
	EXPECT_TRUE(Capture.Contains(TEXT("Engine exit requested (reason: again; note: exit was already requested)")));

	QLX::Core::ClearEngineExitRequest();
	EXPECT_FALSE(IsEngineExitRequested());
}

TEST(CoreGlobalsTest, ProcessRoleFlags)
{
	EXPECT_FALSE(GIsEditor);
	EXPECT_FALSE(IsRunningDedicatedServer());
	SetIsRunningDedicatedServer(true);
	EXPECT_TRUE(IsRunningDedicatedServer());
	SetIsRunningDedicatedServer(false);
	EXPECT_FALSE(IsRunningDedicatedServer());
	EXPECT_TRUE(IsInGameThread());
	// Starts as true, so the last check can pass only if the worker really stored false.
	bool bWorkerIsGameThread = true;
	std::thread Worker([&] { bWorkerIsGameThread = IsInGameThread(); });
	Worker.join();
	EXPECT_FALSE(bWorkerIsGameThread);
}

TEST(AppTest, ProjectNameIsKeptAndCutToItsBuffer)
{
	// Copied into a string, so that the restore at the end does not depend on storage that the
	// calls in between may overwrite.
	const FString Saved(FApp::GetProjectName());
	FApp::SetProjectName(TEXT("QLXServer"));
	EXPECT_TRUE(FApp::HasProjectName());
	EXPECT_STREQ(FString(FApp::GetProjectName()).ToUtf8().c_str(), "QLXServer");

	const FString Long = FString::ChrN(100, u'p');
	FApp::SetProjectName(*Long);
	// 100 units are cut to 63, which with the terminator makes a buffer of 64.
	EXPECT_EQ(FCString::Strlen(FApp::GetProjectName()), 63);

	FApp::SetProjectName(TEXT(""));
	EXPECT_FALSE(FApp::HasProjectName());
	EXPECT_EQ(*FApp::GetProjectName(), 0);
	FApp::SetProjectName(*Saved);
}

TEST(AppTest, HeadlessGameFacts)
{
	EXPECT_TRUE(FApp::IsGame());
	EXPECT_FALSE(FApp::CanEverRender());
	EXPECT_EQ(FApp::GetEngineIsPromotedBuild(), 0);
	EXPECT_GT(FCString::Strlen(FApp::GetBuildVersion()), 0);
	EXPECT_STREQ(FApp::GetName().ToUtf8().c_str(), "CoreTests");

	const FGuid Id = FApp::GetInstanceId();
	EXPECT_TRUE(Id.IsValid());
	// The id is stable within the process: a second call gives the same value.
	EXPECT_EQ(Id, FApp::GetInstanceId());
	// The version is the digit in bits 12 to 15 of B: 0x12344ABC shifted by 12 is 0x12344, and its
	// last digit is 4.
	EXPECT_EQ((Id.B >> 12) & 0xF, 4u);  // version 4
	// The top two bits must be binary 10, so C lies between 0x80000000 and 0xBFFFFFFF.
	EXPECT_EQ(Id.C >> 30, 2u);          // RFC 4122 variant
}

TEST(AppTest, TimesMoveTogether)
{
	const double SavedDelta = FApp::GetDeltaTime();
	const double SavedTime = FApp::GetCurrentTime();
	// Two calls are needed: the second moves the 10.0 of the first into the last time.
	FApp::SetCurrentTime(10.0);
	FApp::SetCurrentTime(10.5);
	EXPECT_EQ(FApp::GetLastTime(), 10.0);
	EXPECT_EQ(FApp::GetCurrentTime(), 10.5);
	FApp::SetDeltaTime(0.5);
	EXPECT_EQ(FApp::GetDeltaTime(), 0.5);
	FApp::SetDeltaTime(SavedDelta);
	FApp::SetCurrentTime(SavedTime);
}

TEST(AppTest, UnattendedFromCommandLineOrSetting)
{
	FCommandLine::Reset();
	EXPECT_FALSE(FApp::IsUnattended());
	FCommandLine::Set(TEXT("Arena -unattended -log"));
	EXPECT_TRUE(FApp::IsUnattended());
	// Here the switch is part of a quoted value, not a token of its own, so it does not count.
	FCommandLine::Set(TEXT("Arena -msg=\"-unattended\""));
	EXPECT_FALSE(FApp::IsUnattended());
	// The setting is enough by itself; the command line still holds just the quoted form.
	FApp::SetUnattended(true);
	EXPECT_TRUE(FApp::IsUnattended());
	FApp::SetUnattended(false);
	FCommandLine::Reset();
}

TEST(PlatformMiscTest, EnvironmentVariablesRoundTrip)
{
	const TCHAR* Name = TEXT("QLX_PLATFORM_MISC_TEST_VAR");
	// A null value removes the variable, which gives a known start whatever the environment held.
	FPlatformMisc::SetEnvironmentVar(Name, nullptr);
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(Name).IsEmpty());

	// Umlauts and a backslash show that the text reaches the C environment as UTF-8 and comes back
	// unchanged.
	FPlatformMisc::SetEnvironmentVar(Name, TEXT("Grüße aus C:\\Users"));
	EXPECT_STREQ(std::getenv("QLX_PLATFORM_MISC_TEST_VAR"), "Grüße aus C:\\Users");
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(Name).Equals(TEXT("Grüße aus C:\\Users")));

	FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
	// Setting an empty value removes the variable, so getenv returns null and not an empty string.
	EXPECT_EQ(std::getenv("QLX_PLATFORM_MISC_TEST_VAR"), nullptr);
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(Name).IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("")).IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(nullptr).IsEmpty());
}

TEST(PlatformMiscTest, CoreCountsAreConsistent)
{
	const int32 Physical = FPlatformMisc::NumberOfCores();
	const int32 Logical = FPlatformMisc::NumberOfCoresIncludingHyperthreads();
	EXPECT_GE(Physical, 1);
	EXPECT_GE(Logical, Physical);
	// The configured processors are an upper limit; a lower count is accepted.
	EXPECT_LE(Logical, static_cast<int32>(sysconf(_SC_NPROCESSORS_CONF)));
}

TEST(PlatformMiscTest, ErrorCodesAndTheirText)
{
	errno = 0;
	const int Fd = open("/nonexistent-qlx-dir/file", O_RDONLY);
	ASSERT_EQ(Fd, -1);
	// Read straight after open, since later library calls may change errno.
	EXPECT_EQ(FPlatformMisc::GetLastError(), ENOENT);
	EXPECT_TRUE(FPlatformMisc::GetSystemErrorMessage().Equals(FString(std::strerror(ENOENT))));
	EXPECT_TRUE(FPlatformMisc::GetSystemErrorMessage(EACCES).Equals(FString(std::strerror(EACCES))));

	TCHAR Buffer[5];
	// Five units hold four characters and the terminator, so "No such file or directory" would
	// become "No s". The result is the caller's buffer.
	EXPECT_EQ(FPlatformMisc::GetSystemErrorMessage(Buffer, 5, ENOENT), Buffer);
	EXPECT_TRUE(FString(Buffer).Equals(FString(std::strerror(ENOENT)).Left(4)));
}

TEST(PlatformMiscTest, RequestExit)
{
	// In this style each death test starts the test program afresh instead of just forking, which
	// matters once a process has had threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	QLX::Core::ClearEngineExitRequest();
	{
		FOutputDeviceCapture Capture;
		// Without force the call returns and leaves only the request flag; the forced forms below
		// end the process, hence their child processes.
		FPlatformMisc::RequestExit(false);
		EXPECT_TRUE(IsEngineExitRequested());
		EXPECT_TRUE(Capture.Contains(TEXT("Engine exit requested")));
	}
	QLX::Core::ClearEngineExitRequest();
	EXPECT_EXIT(FPlatformMisc::RequestExitWithStatus(true, 3), ::testing::ExitedWithCode(3), "");
	EXPECT_EXIT(FPlatformMisc::RequestExit(true), ::testing::ExitedWithCode(0), "");
}

TEST(PlatformMiscTest, NamesAndSeparator)
{
	EXPECT_STREQ(FString(FPlatformMisc::GetDefaultPathSeparator()).ToUtf8().c_str(), "/");
	EXPECT_FALSE(FPlatformMisc::GetPlatformUserName().IsEmpty());
	char Host[256] = {};
	// One byte is held back in a zeroed buffer because gethostname may leave a cut name without a
	// terminator.
	ASSERT_EQ(gethostname(Host, sizeof(Host) - 1), 0);
	EXPECT_TRUE(FString(FPlatformMisc::ComputerName()).Equals(FString(Host)));
}
