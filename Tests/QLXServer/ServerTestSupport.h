#pragma once

#include "ChildProcess.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A temporary project root holding a copy of the project's config, where
// the server and the client tool run as processes.
class FServerProjectTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::filesystem::copy(QLX_SOURCE_CONFIG_DIR, Root() + "Config", std::filesystem::copy_options::recursive);
	}

	std::string Root() const { return TCHAR_TO_UTF8(*Project.GetDir()); }
	std::string Log() const
	{
		return Project.Exists(TEXT("Saved/Logs/QLXServer.log")) ? Project.ReadFile(TEXT("Saved/Logs/QLXServer.log")) : std::string();
	}

	// Output files are numbered, so every process of a test keeps its own.
	std::unique_ptr<QLX::Testing::FChildProcess> Start(const char* Program, std::vector<std::string> Args)
	{
		const std::string Output = Root() + "process-" + std::to_string(++Processes) + ".out";
		return std::make_unique<QLX::Testing::FChildProcess>(Program, std::move(Args), Root(), Output);
	}
	std::unique_ptr<QLX::Testing::FChildProcess> StartServer(std::vector<std::string> Args) { return Start(QLX_SERVER_PATH, std::move(Args)); }

	FTempProjectDir Project;

private:
	int Processes = 0;
};
