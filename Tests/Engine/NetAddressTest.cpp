/*
 * Checks how NetAddress::ParseHostPort splits a "host:port" text, with one table row per test run.
 * Accepted rows give the host and port that must come back. Rejected rows hold nullptr and 0 as
 * fillers that are not compared, because a refused text must leave both outputs as they were.
 */
#include "Net/NetAddress.h"

#include <gtest/gtest.h>

namespace
{
	struct FAddressCase
	{
		const TCHAR* Text;
		bool bValid;
		const TCHAR* Host;
		int32 Port;
	};

	void PrintTo(const FAddressCase& Case, std::ostream* Out) { *Out << '"' << FString(Case.Text) << '"'; }

	class NetAddressParse : public ::testing::TestWithParam<FAddressCase>
	{
	};
}

TEST_P(NetAddressParse, SplitsHostAndPortOrRejectsTheText)
{
	const FAddressCase& Case = GetParam();
	// Start values that no row expects, so a partial result written before a refusal shows up
	// below.
	FString Host = TEXT("untouched");
	int32 Port = -1;
	ASSERT_EQ(NetAddress::ParseHostPort(Case.Text, Host, Port), Case.bValid);
	EXPECT_EQ(Host, Case.bValid ? Case.Host : TEXT("untouched"));
	EXPECT_EQ(Port, Case.bValid ? Case.Port : -1);
}

// The last colon splits, so "a:b:80" gives host "a:b". Leading zeros stay decimal, and ports run
// from 1 to 65535.
INSTANTIATE_TEST_SUITE_P(Texts, NetAddressParse,
						 ::testing::Values(FAddressCase{TEXT("127.0.0.1:7777"), true, TEXT("127.0.0.1"), 7777},
										   FAddressCase{TEXT("localhost:1"), true, TEXT("localhost"), 1},
										   FAddressCase{TEXT("game.example:65535"), true, TEXT("game.example"), 65535},
										   FAddressCase{TEXT("a:b:80"), true, TEXT("a:b"), 80},
										   FAddressCase{TEXT("127.0.0.1:007"), true, TEXT("127.0.0.1"), 7},
										   FAddressCase{TEXT("127.0.0.1"), false, nullptr, 0},
										   FAddressCase{TEXT("127.0.0.1:"), false, nullptr, 0},
										   FAddressCase{TEXT(":7777"), false, nullptr, 0},
										   FAddressCase{TEXT("host:0"), false, nullptr, 0},
										   FAddressCase{TEXT("host:65536"), false, nullptr, 0},
										   FAddressCase{TEXT("host:123456"), false, nullptr, 0},
										   FAddressCase{TEXT("host:-1"), false, nullptr, 0},
										   FAddressCase{TEXT("host:+80"), false, nullptr, 0},
										   FAddressCase{TEXT("host:8 0"), false, nullptr, 0},
										   FAddressCase{TEXT(""), false, nullptr, 0}));
