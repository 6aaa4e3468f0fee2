/*
 * Swaps the project root for a new temporary folder and puts the old root back at the end. The
 * file helpers resolve their relative paths against that folder. Fixtures that overlap must end in
 * reverse order, because each one restores the root it found when it was made.
 */
#include "TempProjectDir.h"

#include "Misc/AssertionMacros.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace
{
	std::filesystem::path Native(const FString& Path) { return std::filesystem::path(Path.ToUtf8()); }
}

// The old root is read in the initialiser, before SetProjectDir below replaces it.
FTempProjectDir::FTempProjectDir() : PreviousProjectDir(FPaths::ProjectDir())
{
	std::string Template = (std::filesystem::temp_directory_path() / "qlx-project-XXXXXX").string();
	const char* Made = mkdtemp(Template.data());
	checkf(Made != nullptr, "Could not make a temporary project folder");
	Dir = FString(std::string(Made) + "/");
	FPaths::SetProjectDir(Dir);
}

FTempProjectDir::~FTempProjectDir()
{
	FPaths::SetProjectDir(PreviousProjectDir);
	// Errors are collected here and ignored, since a destructor must not throw.
	std::error_code Error;
	// Read-only entries left by a test must not keep the folder alive.
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Native(Dir), Error))
	{
		std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, Error);
	}
	std::filesystem::remove_all(Native(Dir), Error);
}

void FTempProjectDir::WriteFile(const FString& Relative, std::string_view Bytes) const
{
	const std::filesystem::path File = Native(Path(Relative));
	std::error_code Error;
	// A failure here is not checked by itself; the stream then can't open and the check below
	// reports it.
	std::filesystem::create_directories(File.parent_path(), Error);
	std::ofstream Out(File, std::ios::binary | std::ios::trunc);
	Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
	checkf(Out.good(), "Could not write a test file");
}

std::string FTempProjectDir::ReadFile(const FString& Relative) const
{
	std::ifstream In(Native(Path(Relative)), std::ios::binary);
	// A missing file reads as an empty string; Exists tells the two apart.
	return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool FTempProjectDir::Exists(const FString& Relative) const
{
	std::error_code Error;
	return std::filesystem::exists(Native(Path(Relative)), Error);
}
