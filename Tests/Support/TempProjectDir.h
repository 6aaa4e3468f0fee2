#pragma once

#include "Containers/UnrealString.h"

#include <string>
#include <string_view>

// A unique temporary folder that is the project root for the fixture's
// lifetime. Destruction restores the previous root and deletes the folder.
class FTempProjectDir
{
public:
	FTempProjectDir();
	~FTempProjectDir();
	FTempProjectDir(const FTempProjectDir&) = delete;
	FTempProjectDir& operator=(const FTempProjectDir&) = delete;

	// Absolute, ends with "/".
	const FString& GetDir() const { return Dir; }
	// The folder joined with a relative path.
	FString Path(const FString& Relative) const { return Dir + Relative; }

	// Test setup and inspection with the standard library, so a test never
	// relies on the code it checks to prepare or read its files.
	void WriteFile(const FString& Relative, std::string_view Bytes) const;
	std::string ReadFile(const FString& Relative) const;
	bool Exists(const FString& Relative) const;

private:
	FString Dir;
	FString PreviousProjectDir;
};
