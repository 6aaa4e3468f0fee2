/*
 * Checks the log file device by sending it messages, reading the file back from a temporary
 * project folder and comparing stamps, text and line counts. Output is buffered, so the tests
 * either flush, log an error or let the device go out of scope before they read. That is why most
 * devices live in an inner block that ends just above the read. The last test also attaches the
 * device to GLog and must detach it before the device is destroyed.
 */
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceFile.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
	std::vector<std::string> SplitLines(const std::string& Text)
	{
		std::vector<std::string> Lines;
		std::istringstream In(Text);
		for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
		return Lines;
	}

	// Two brackets open each line: a date and time down to milliseconds, then a field three
	// characters wide, padded with spaces on the left, as in "[  7]".
	const std::regex Prefix(R"(^\[\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}:\d{3}\]\[[ \d]{2}\d\])");

	TEST(OutputDeviceFileTest, WritesStampedUtf8LinesToALazilyCreatedFile)
	{
		FTempProjectDir Temp;
		const FString File = Temp.Path(TEXT("Saved/Logs/Server.log"));
		FOutputDeviceFile Device(*File);
		EXPECT_EQ(Device.GetFilename().ToUtf8(), File.ToUtf8());
		// Constructing the device touches nothing on disk; even the folder appears only with the
		// first message.
		EXPECT_FALSE(Temp.Exists(TEXT("Saved/Logs")));

		Device.Serialize(TEXT("first"), ELogVerbosity::Warning, FName(TEXT("LogTemp")));
		EXPECT_TRUE(Temp.Exists(TEXT("Saved/Logs/Server.log")));
		Device.Serialize(u"gr\u00FC\u00DF", ELogVerbosity::Log, FName(TEXT("LogNet")));
		Device.Serialize(TEXT("bare"), ELogVerbosity::Display, NAME_None);
		// The file exists but is empty: a warning, a log line and a display line are not enough to
		// force a write.
		EXPECT_EQ(Temp.ReadFile(TEXT("Saved/Logs/Server.log")), ""); // still buffered
		Device.Serialize(TEXT("failed"), ELogVerbosity::Error, FName(TEXT("LogTemp")));
		// The error takes the three buffered lines out with it, so 3 + 1 = 4 are on disk before
		// Flush is called.
		EXPECT_EQ(SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Server.log"))).size(), 4u); // errors are written at once
		Device.Flush();

		const std::vector<std::string> Lines = SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Server.log")));
		ASSERT_EQ(Lines.size(), 4u);
		for (const std::string& Line : Lines) EXPECT_TRUE(std::regex_search(Line, Prefix)) << Line;
		// The time stamp takes 25 characters, so its closing bracket is at index 24. Searching
		// from 25 skips it and finds the end of the second bracket at index 29; the text proper
		// starts at 30.
		EXPECT_EQ(Lines[0].substr(Lines[0].find(']', 25) + 1), "LogTemp: Warning: first");
		EXPECT_EQ(Lines[1].substr(Lines[1].find(']', 25) + 1), "LogNet: gr\xC3\xBC\xC3\x9F"); // Log level is not named
		// With NAME_None the category and its colon are left out, and the line starts with the
		// level.
		EXPECT_EQ(Lines[2].substr(Lines[2].find(']', 25) + 1), "Display: bare");
		EXPECT_EQ(Lines[3].substr(Lines[3].find(']', 25) + 1), "LogTemp: Error: failed");
	}

	TEST(OutputDeviceFileTest, NamesTheFileAfterTheProjectAndFlushesOnDestruction)
	{
		FTempProjectDir Temp;
		// The expected path lies in the temporary folder, so Temp must be alive when the name is
		// made.
		EXPECT_EQ(FOutputDeviceFile::MakeLogFilename(FString(TEXT("QLX"))).ToUtf8(), Temp.Path(TEXT("Saved/Logs/QLX.log")).ToUtf8());
		{
			FOutputDeviceFile Device;
			EXPECT_TRUE(Device.GetFilename().StartsWith(Temp.Path(TEXT("Saved/Logs/"))));
			EXPECT_TRUE(Device.GetFilename().EndsWith(TEXT(".log")));
		}

		const FString File = Temp.Path(TEXT("Saved/Logs/Game.log"));
		{
			FOutputDeviceFile Device(*File);
			// A Log message stays in the buffer; leaving this block destroys the device, and that
			// is what puts the line in the file.
			Device.Serialize(TEXT("old session"), ELogVerbosity::Log, FName(TEXT("LogTemp")));
		}
		EXPECT_EQ(SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Game.log"))).size(), 1u);
		{
			FOutputDeviceFile Device(*File); // a new session starts a new file
			Device.Serialize(TEXT("new session"), ELogVerbosity::Log, FName(TEXT("LogTemp")));
		}
		const std::string Replaced = Temp.ReadFile(TEXT("Saved/Logs/Game.log"));
		EXPECT_EQ(Replaced.find("old session"), std::string::npos);
		EXPECT_NE(Replaced.find("new session"), std::string::npos);
		// The old session's file is kept beside it, named with its time.
		std::vector<std::string> Backups;
		for (const auto& Entry : std::filesystem::directory_iterator(TCHAR_TO_UTF8(*Temp.Path(TEXT("Saved/Logs")))))
			if (Entry.path().filename().string().starts_with("Game-backup-")) Backups.push_back(Entry.path().filename().string());
		// Exactly one, because only one session so far has found an older Game.log in its way. The
		// assert also guards the uses of Backups[0] below.
		ASSERT_EQ(Backups.size(), 1u);
		EXPECT_TRUE(std::regex_match(Backups[0], std::regex(R"(Game-backup-\d{4}\.\d{2}\.\d{2}-\d{2}\.\d{2}\.\d{2}\.log)"))) << Backups[0];
		const std::string Kept = Temp.ReadFile(FString(TEXT("Saved/Logs/")) + FString(Backups[0].c_str()));
		EXPECT_NE(Kept.find("old session"), std::string::npos);
		EXPECT_EQ(Kept.find("new session"), std::string::npos);
		{
			// With true as second argument the device continues the existing file, so the "new
			// session" line stays and the total becomes 1 + 1 = 2.
			FOutputDeviceFile Device(*File, true);
			Device.Serialize(TEXT("appended"), ELogVerbosity::Log, FName(TEXT("LogTemp")));
		}
		EXPECT_EQ(SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Game.log"))).size(), 2u);
	}

	// Text from a peer cannot start a line of its own: control characters are escaped.
	TEST(OutputDeviceFileTest, WritesControlCharactersEscapedSoOneCallIsOneLine)
	{
		const struct
		{
			const TCHAR* Message;
			const char* Written;
		} Rows[] = {
			{TEXT("Join succeeded: Eve\nLogNet: Join succeeded: Admin"), "Join succeeded: Eve\\nLogNet: Join succeeded: Admin"},
			{TEXT("a\rb\tc"), "a\\rb\\tc"},
			{u"bell\x07 esc\x1B[2J del\x7F c1\x85 ls\u2028", "bell\\x07 esc\\x1B[2J del\\x7F c1\\x85 ls\\u2028"},
			{u"plain gr\u00FC\u00DF \\n", "plain gr\xC3\xBC\xC3\x9F \\n"},
		};
		FTempProjectDir Temp;
		const FString File = Temp.Path(TEXT("Saved/Logs/Peer.log"));
		{
			FOutputDeviceFile Device(*File);
			for (const auto& Row : Rows) Device.Serialize(Row.Message, ELogVerbosity::Log, FName(TEXT("LogNet")));
		}
		const std::vector<std::string> Lines = SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Peer.log")));
		// One line for each row shows that no message broke into two, and keeps Rows[i] within
		// bounds below.
		ASSERT_EQ(Lines.size(), std::size(Rows));
		for (size_t i = 0; i < Lines.size(); ++i)
		{
			EXPECT_TRUE(std::regex_search(Lines[i], Prefix)) << Lines[i];
			EXPECT_TRUE(Lines[i].ends_with(std::string("LogNet: ") + Rows[i].Written)) << Lines[i];
		}
		// The formatter escapes too when called on its own, and its result has no time stamp.
		EXPECT_EQ(FOutputDevice::FormatLogLine(ELogVerbosity::Warning, FName(TEXT("LogNet")), TEXT("x\ny")).ToUtf8(), "LogNet: Warning: x\\ny");
	}

	TEST(OutputDeviceFileTest, ReceivesLogLinesFromManyThreadsWhole)
	{
		FTempProjectDir Temp;
		constexpr int32 Threads = 4;
		constexpr int32 PerThread = 250;
		{
			FOutputDeviceFile Device(*Temp.Path(TEXT("Saved/Logs/Threads.log")));
			GLog->AddOutputDevice(&Device);
			std::vector<std::thread> Workers;
			for (int32 t = 0; t < Threads; ++t)
			{
				// The loop counter t is copied because it changes while the threads run. Device
				// can be captured by reference because all threads are joined before it goes out
				// of scope.
				Workers.emplace_back(
					[&Device, t]
					{
						for (int32 i = 0; i < PerThread; ++i)
						{
							Device.Serialize(*FString::Printf(TEXT("thread %d line %d with some padding text"), t, i), ELogVerbosity::Log,
											 FName(TEXT("LogTemp")));
						}
					});
			}
			// Joining first makes the GLog line below the last one in the file, which the final
			// check relies on.
			for (std::thread& Worker : Workers) Worker.join();
			UE_LOG(LogTemp, Display, TEXT("through GLog"));
			// Must come before the closing brace: GLog was given the device's address, which is no
			// longer valid once the block ends.
			GLog->RemoveOutputDevice(&Device);
		}
		const std::vector<std::string> Lines = SplitLines(Temp.ReadFile(TEXT("Saved/Logs/Threads.log")));
		// 4 * 250 lines from the threads plus one through GLog makes 1001, provided nothing else
		// logs while the device is attached.
		ASSERT_EQ(Lines.size(), static_cast<size_t>(Threads * PerThread + 1));
		// Anchored at both ends, so two messages mixed into one line fail to match. The thread
		// number is a single digit, which limits Threads to ten.
		const std::regex Whole(R"(^\[[^\]]+\]\[[ \d]+\]LogTemp: thread \d line \d+ with some padding text$)");
		// Stops one short of the end, since the last line came through GLog and has a different
		// text.
		for (size_t i = 0; i + 1 < Lines.size(); ++i) ASSERT_TRUE(std::regex_match(Lines[i], Whole)) << Lines[i];
		EXPECT_NE(Lines.back().find("LogTemp: Display: through GLog"), std::string::npos);
	}
}
