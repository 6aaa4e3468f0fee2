/*
 * Runs the server program from start to exit and checks its exit code, its output and its log
 * file. The expected codes are 0 for a clean end, 2 for bad arguments, and 1 for a port or a
 * config value it cannot use. Tests wait for the process to end before they read the log, since
 * its last line is written on the way out.
 */
#include "ServerTestSupport.h"

#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The server executable run as a process on a temporary project root.
namespace
{
	class ServerProcess : public FServerProjectTest
	{
	};
}

TEST_F(ServerProcess, RunsTheDefaultMatchForTheDurationAndExitsCleanly)
{
	auto Server = StartServer({"-duration=0.5", "-port=" + std::to_string(QLX::Testing::PickFreeUdpPort())});
	ASSERT_GT(Server->Pid, 0);
	EXPECT_EQ(Server->WaitForExit(60), 0) << Server->Output();
	// Kept in memory now, because the second run puts its own log at the same path.
	const std::string Log = this->Log();
	EXPECT_NE(Log.find("Map DefaultArena, game mode DefaultMatchGameMode"), std::string::npos) << Log;
	EXPECT_NE(Log.find("Listening for clients on UDP port"), std::string::npos) << Log;
	EXPECT_NE(Log.find("Exiting."), std::string::npos) << Log;

	// A second run keeps the first run's log beside its own.
	auto Again = StartServer({"-duration=0.2", "-port=" + std::to_string(QLX::Testing::PickFreeUdpPort())});
	EXPECT_EQ(Again->WaitForExit(60), 0) << Again->Output();
	std::vector<std::string> Backups;
	for (const auto& Entry : std::filesystem::directory_iterator(Root() + "Saved/Logs"))
		if (Entry.path().filename().string().starts_with("QLXServer-backup-")) Backups.push_back(Entry.path().string());
	// Exactly one: the first run found no log to set aside, the second found one.
	ASSERT_EQ(Backups.size(), 1u);
	std::ifstream In(Backups[0]);
	const std::string Kept((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	EXPECT_EQ(Kept, Log) << "the backup is the first run's log, whole";
	EXPECT_NE(this->Log(), Log);
}

TEST_F(ServerProcess, StopsOnSigtermWithItsLogClosed)
{
	auto Server = StartServer({"DefaultArena?Name=Host?pass=Secret", "-port=" + std::to_string(QLX::Testing::PickFreeUdpPort())});
	ASSERT_GT(Server->Pid, 0);
	// Waits until the map is reported, so that the stop reaches a server that has got through this
	// part of its start.
	ASSERT_TRUE(Server->WaitForOutput("Map DefaultArena", 60)) << Server->Output();
	EXPECT_EQ(Server->Stop(60), 0) << Server->Output();
	const std::string Log = this->Log();
	// "Exiting." and the line break are 9 characters. With a shorter log the subtraction below
	// would wrap around and substr would throw.
	ASSERT_GE(Log.size(), 9u);
	EXPECT_EQ(Log.substr(Log.size() - 9), "Exiting.\n") << "the log ends with the last line written";
	EXPECT_EQ(Log.find("Secret"), std::string::npos) << "the password option is never logged";
	EXPECT_EQ(Server->Output().find("Secret"), std::string::npos);
}

TEST_F(ServerProcess, BadArgumentsConfigAndPortFailWithAMessage)
{
	const struct
	{
		std::vector<std::string> Args;
		const char* Message;
	} Rows[] = {
		{{"-port=abc"}, "Bad -port"},
		{{"-duration=-3"}, "Bad -duration"},
		{{"MapA", "MapB"}, "Unexpected argument"},
	};
	for (const auto& Row : Rows)
	{
		auto Server = StartServer(Row.Args);
		EXPECT_EQ(Server->WaitForExit(60), 2) << Server->Output();
		EXPECT_NE(Server->Output().find(Row.Message), std::string::npos) << Server->Output();
	}

	// A port another socket holds.
	const int Holder = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	ASSERT_GE(Holder, 0);
	// The port stays 0, which lets the system choose a free one; getsockname then tells which.
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_ANY);
	socklen_t Length = sizeof(Address);
	ASSERT_EQ(bind(Holder, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	ASSERT_EQ(getsockname(Holder, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
	const std::string Port = std::to_string(ntohs(Address.sin_port));
	// Should the server get the port after all, it ends by itself after 30 seconds, within the
	// wait, and the expected code 1 is missed. Holder is closed only after the exit, so the port
	// stays taken throughout.
	auto Taken = StartServer({"-port=" + Port, "-duration=30"});
	EXPECT_EQ(Taken->WaitForExit(60), 1) << Taken->Output();
	close(Holder);
	EXPECT_NE(Taken->Output().find("Cannot listen for clients"), std::string::npos) << Taken->Output();
	EXPECT_NE(Taken->Output().find(Port), std::string::npos) << Taken->Output();

	// Written last, because every server started from here on reads it. The value is not a number,
	// and the message has to name the setting.
	Project.WriteFile(TEXT("Saved/Config/LinuxServer/Engine.ini"), "[/Script/OnlineSubsystemUtils.IpNetDriver]\nNetServerMaxTickRate=fast\n");
	auto BadConfig = StartServer({"-duration=0.2"});
	EXPECT_EQ(BadConfig->WaitForExit(60), 1) << BadConfig->Output();
	EXPECT_NE(BadConfig->Output().find("NetServerMaxTickRate"), std::string::npos) << BadConfig->Output();
}
