/*
 * Starts server and client programs as child processes and judges both by their exit codes and by
 * the text they leave behind. Tests on ServerJoin get a listening server from SetUp and build the
 * client's argument with Address; TearDown stops that server and searches its log, unless Server
 * is empty. Tests on NetClientTool have no server and cover bad arguments and a missing answer.
 * RunClient returns after the wait for the client has ended, so the test that needs connected
 * clients calls Start itself and keeps the process.
 */
#include "ServerTestSupport.h"

#include <algorithm>

// The server and the headless client tool as processes, joined over UDP on loopback.
namespace
{
	// Written to the server's config, passed by clients, and then searched for in logs and output,
	// so it has to be a text that nothing else would print.
	const char* const Password = "Zebra-Crossing-42";

	struct FClientRun
	{
		// Starts at a value that differs from the 0, 1 and 2 the tests expect, so a run that was
		// not filled in cannot pass.
		int Code = -1;
		std::string Output;
	};

	class NetClientTool : public FServerProjectTest
	{
	protected:
		// Output is read after the wait, so it holds what the client printed up to its end.
		FClientRun RunClient(std::vector<std::string> Args)
		{
			auto Client = Start(QLX_NET_CLIENT_PATH, std::move(Args));
			FClientRun Run;
			Run.Code = Client->WaitForExit(120);
			Run.Output = Client->Output();
			return Run;
		}
	};

	// A server whose config asks every client for the password.
	class ServerJoin : public NetClientTool
	{
	protected:
		void SetUp() override
		{
			NetClientTool::SetUp();
			// Written before the server starts, so that the process finds it when it reads its
			// config.
			Project.WriteFile(TEXT("Saved/Config/LinuxServer/Game.ini"),
							  std::string("[/Script/QLXContent.DefaultMatchGameMode]\nRequiresPassword=True\nServerPassword=") + Password + "\n");
			// Another program may take the free port before the server binds it: try again then.
			for (int Try = 0; Try < 5 && !Server; ++Try)
			{
				// A new port is picked on each of up to five tries. Only a "Cannot listen" message
				// leads to another try; a different failure ends SetUp at once and shows the
				// output.
				Port = QLX::Testing::PickFreeUdpPort();
				auto Candidate = StartServer({"-port=" + std::to_string(Port)});
				if (Candidate->WaitForOutput("Listening for clients on UDP port " + std::to_string(Port), 60))
					Server = std::move(Candidate);
				else
					ASSERT_NE(Candidate->Output().find("Cannot listen"), std::string::npos) << Candidate->Output();
			}
			ASSERT_TRUE(Server) << "no free port";
		}

		void TearDown() override
		{
			// Server is empty when SetUp failed or when a test has reset it. A test may also have
			// stopped the server and kept the pointer; Stop is then called a second time and has
			// to report 0 again.
			if (!Server) return;
			EXPECT_EQ(Server->Stop(60), 0) << Server->Output();
			// Read after Stop, because "Exiting." is written at the end. The local variable hides
			// the method of the same name, hence this->.
			const std::string Log = this->Log();
			EXPECT_EQ(Log.find(Password), std::string::npos) << "the server never logs the password";
			EXPECT_EQ(Server->Output().find(Password), std::string::npos);
			EXPECT_NE(Log.find("Exiting."), std::string::npos) << Log;
		}

		std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }

		std::unique_ptr<QLX::Testing::FChildProcess> Server;
		int Port = 0;
	};

	// The first line that starts with Start; empty when none does.
	std::string LineStartingWith(const std::string& Text, const std::string& Start)
	{
		for (size_t At = 0; At < Text.size();)
		{
			// The last line may have no line break: find then gives npos, min turns it into the
			// text's size, and At = size + 1 ends the loop. For "a\nbc" the lines start at 0 and
			// 2.
			const size_t End = std::min(Text.find('\n', At), Text.size());
			// Near the end of the text compare sees fewer characters than Start has, which counts
			// as different.
			if (Text.compare(At, Start.size(), Start) == 0) return Text.substr(At, End - At);
			At = End + 1;
		}
		return std::string();
	}

	size_t CountOf(const std::string& Text, const std::string& Part)
	{
		size_t Count = 0;
		// Counts without overlap, as the search goes on behind the match: "aa" occurs once in
		// "aaa". Part must not be empty, or At would stay in place and the loop would not end.
		for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + Part.size())) ++Count;
		return Count;
	}
}

TEST_F(ServerJoin, AdmitsTheRightPasswordAndRefusesOthers)
{
	const std::string Pass = std::string("?pass=") + Password;
	const struct
	{
		std::vector<std::string> Args;
		// 0 when every client of the run joined, 1 when one was refused.
		int Code;
		std::vector<std::string> Expected;
	} Rows[] = {
		{{Address(), "?Name=Alice" + Pass}, 0, {"client 0: joined as PlayerController", "1 of 1 joined, 0 refused, 0 failed"}},
		{{Address(), "?Name=Mallory?pass=zebra-guess"}, 1, {"client 0: refused: Invalid Password", "0 of 1 joined, 1 refused"}},
		{{Address(), "?Name=Bob"}, 1, {"client 0: refused: Invalid Password"}},
		{{Address(), "?Name=Crowd", Pass, "-clients=3", "-duration=1", "-hz=30"}, 0, {"client 1: joined as", "client 2: joined as", "3 of 3 joined"}},
	};
	for (const auto& Row : Rows)
	{
		const FClientRun Run = RunClient(Row.Args);
		EXPECT_EQ(Run.Code, Row.Code) << Run.Output;
		for (const std::string& Text : Row.Expected) EXPECT_NE(Run.Output.find(Text), std::string::npos) << Text << "\n" << Run.Output;
		EXPECT_EQ(Run.Output.find(Password), std::string::npos) << "the client never prints the password";
	}
	// The server's stderr; its log file is complete once it stopped.
	const std::string Log = Server->Output();
	// One join from Alice and three from the crowd.
	EXPECT_EQ(CountOf(Log, "Join succeeded"), 4u) << Log;
	// Mallory with a wrong password and Bob with none.
	EXPECT_EQ(CountOf(Log, "PreLogin failure: Invalid Password"), 2u) << Log;
	EXPECT_NE(Log.find("Login request: ?Name=Crowd2?pass=***"), std::string::npos) << "each client of a crowd has its own name";
	EXPECT_NE(Log.find("left: client left"), std::string::npos) << "clients say why they leave";
	// TearDown searches for the right password only, so the wrong guess is checked here.
	EXPECT_EQ(Log.find("zebra-guess"), std::string::npos);
}

TEST_F(ServerJoin, ConnectedClientsHearTheServerGo)
{
	// The clients would stay for 300 seconds, longer than the three waits of 60 seconds below
	// together, so it is the server's stop that ends them.
	auto Client = Start(QLX_NET_CLIENT_PATH, {Address(), std::string("?pass=") + Password, "-clients=2", "-duration=300"});
	auto Joined = [this] { return CountOf(Server->Output(), "Join succeeded") == 2; };
	// 6000 sleeps of 10 ms give the clients about 60 seconds to join.
	for (int Wait = 0; Wait < 6000 && !Joined(); ++Wait) usleep(10000);
	ASSERT_TRUE(Joined()) << Server->Output();
	EXPECT_EQ(Server->Stop(60), 0) << Server->Output();
	EXPECT_EQ(Client->WaitForExit(60), 0) << "a server going after every client joined is a leave\n" << Client->Output();
	const std::string Output = Client->Output();
	// LineStartingWith cuts off the line break, so ends_with sees the end of the text. If no line
	// matches it returns an empty string, which fails here too.
	for (const char* Start : {"client 0: joined as PlayerController", "client 1: joined as PlayerController"})
		EXPECT_TRUE(LineStartingWith(Output, Start).ends_with(", left: server shut down")) << Output;
	EXPECT_NE(Output.find("2 of 2 joined, 0 refused, 0 failed, 2 left"), std::string::npos) << Output;
}

// A name with a line break cannot write a line of its own into the server's log.
TEST_F(ServerJoin, AForgedNameStaysOnItsOwnLineInTheLog)
{
	// The name carries a line feed, a carriage return and an escape character. The log must show
	// them as the visible texts \n, \r and \x1B, within the line of the login request.
	const FClientRun Run = RunClient({Address(), std::string("?Name=Eve\nLogNet: Join succeeded: Admin\r\x1b[2K?pass=") + Password});
	EXPECT_EQ(Run.Code, 0) << Run.Output;
	EXPECT_EQ(Server->Stop(60), 0) << Server->Output();
	const std::string Log = this->Log();
	const std::string Output = Server->Output();
	for (const std::string* Text : {&Log, &Output})
	{
		EXPECT_EQ(LineStartingWith(*Text, "LogNet: Join succeeded: Admin"), "") << *Text;
		EXPECT_EQ(Text->find('\r'), std::string::npos);
		EXPECT_EQ(Text->find('\x1b'), std::string::npos);
		EXPECT_NE(Text->find("?Name=Eve\\nLogNet: Join succeeded: Admin\\r\\x1B[2K"), std::string::npos) << *Text;
	}
	ASSERT_FALSE(Log.empty());
	for (size_t At = 0; At < Log.size();)
	{
		// A raw line feed from the name would begin a line with "LogNet" instead of '[' and be
		// caught here.
		ASSERT_EQ(Log[At], '[') << "every line of the file starts with its time stamp: " << Log.substr(At, 80);
		const size_t End = Log.find('\n', At);
		At = End == std::string::npos ? Log.size() : End + 1;
	}
	// The stop was checked above; without a Server, TearDown returns at once.
	Server.reset();
}

TEST_F(NetClientTool, BadArgumentsExitWithTwoAndNeverEchoOptions)
{
	// Each row carries the password "Sekrit", also where it is mistaken for an address or a
	// switch, so the last check of the loop covers every error path listed. Code 2 sets a bad
	// command line apart from the 1 of a refused or failed join.
	const struct
	{
		std::vector<std::string> Args;
		const char* Message;
	} Rows[] = {
		{{"?pass=Sekrit"}, "no server address"},
		{{"pass=Sekrit"}, "bad server address"},
		{{"127.0.0.1", "?pass=Sekrit"}, "bad server address"},
		{{"127.0.0.1:7777", "127.0.0.1:7778", "?pass=Sekrit"}, "more than one server address"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-clients=0"}, "bad -clients"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-clients=2.5"}, "bad -clients"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-duration=0"}, "bad -duration"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-timeout=soon"}, "bad -timeout"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-hz=0"}, "bad -hz"},
		{{"127.0.0.1:7777", "?pass=Sekrit", "-pass=Sekrit"}, "unknown switch -pass"},
	};
	for (const auto& Row : Rows)
	{
		const FClientRun Run = RunClient(Row.Args);
		EXPECT_EQ(Run.Code, 2) << Row.Message << "\n" << Run.Output;
		EXPECT_NE(Run.Output.find(Row.Message), std::string::npos) << Run.Output;
		EXPECT_NE(Run.Output.find("usage: QLXNetClient"), std::string::npos) << Run.Output;
		EXPECT_EQ(Run.Output.find("Sekrit"), std::string::npos) << Run.Output;
	}
}

TEST_F(NetClientTool, FailsWhenNoServerAnswersInTime)
{
	// The port was free a moment ago, so no server is expected to answer there.
	const FClientRun Run = RunClient({"127.0.0.1:" + std::to_string(QLX::Testing::PickFreeUdpPort()), "-timeout=1"});
	EXPECT_EQ(Run.Code, 1) << Run.Output;
	EXPECT_NE(Run.Output.find("client 0: failed: no answer from the server within 1.0 seconds"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("0 of 1 joined, 0 refused, 1 failed"), std::string::npos) << Run.Output;
}
