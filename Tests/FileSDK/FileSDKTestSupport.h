/*
 * Gives file tests a temporary folder as working folder, with helpers that take paths relative to
 * it, and turns listings and raw bytes into forms that are easy to compare. A derived fixture that
 * overrides SetUp has to call this one first.
 */
#pragma once

#include "Containers/UnrealString.h"
#include "Misc/Paths.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// A temporary folder that is also the working folder for the test, so
// relative paths stay inside it.
class FFileSDKTest : public testing::Test
{
protected:
	void SetUp() override
	{
		PreviousWorkingDir = std::filesystem::current_path();
		std::filesystem::current_path(Native(TEXT("")));
	}
	// Runs before the fixture's members are destroyed, so the process has left the temporary
	// folder by the time Temp goes away.
	void TearDown() override { std::filesystem::current_path(PreviousWorkingDir); }

	std::filesystem::path Native(const FString& Relative) const { return std::filesystem::path(Temp.Path(Relative).ToUtf8()); }
	FString Abs(const FString& Relative) const { return Temp.Path(Relative); }
	void MakeDir(const FString& Relative) const { std::filesystem::create_directories(Native(Relative)); }
	void Write(const FString& Relative, std::string_view Bytes) const { Temp.WriteFile(Relative, Bytes); }
	std::string Read(const FString& Relative) const { return Temp.ReadFile(Relative); }
	bool Exists(const FString& Relative) const { return Temp.Exists(Relative); }
	bool IsDir(const FString& Relative) const { return std::filesystem::is_directory(Native(Relative)); }

	FTempProjectDir Temp;
	std::filesystem::path PreviousWorkingDir;
};

inline std::vector<std::string> Sorted(const TArray<FString>& Items)
{
	std::vector<std::string> Out;
	for (const FString& Item : Items) Out.push_back(Item.ToUtf8());
	std::sort(Out.begin(), Out.end());
	return Out;
}

inline std::vector<std::string> Sorted(std::vector<std::string> Items)
{
	std::sort(Items.begin(), Items.end());
	return Items;
}

inline std::string Hex(const std::string& Bytes)
{
	static const char Digits[] = "0123456789ABCDEF";
	std::string Out;
	// The unsigned type matters: as a signed char, 0xE9 would be negative and C >> 4 would index
	// before Digits. Here it gives 14 and 9, thus "E9".
	for (unsigned char C : Bytes)
	{
		if (!Out.empty()) Out += ' ';
		Out += Digits[C >> 4];
		Out += Digits[C & 15];
	}
	return Out;
}
