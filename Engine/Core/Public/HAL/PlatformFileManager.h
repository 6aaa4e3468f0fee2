#pragma once

#include "GenericPlatform/GenericPlatformFile.h"

#include <atomic>

// Holds the top of the platform file chain. The bottom layer is the physical
// file system and is always there. Layers are owned by whoever made them.
class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	// The topmost layer.
	IPlatformFile& GetPlatformFile();
	// NewTopmostPlatformFile must already sit on the current chain (its lower
	// level set).
	void SetPlatformFile(IPlatformFile& NewTopmostPlatformFile);
	// Walks the chain from the top; names compare without regard to case.
	IPlatformFile* FindPlatformFile(const TCHAR* Name);
	// Unlinks a layer from the chain; the physical layer stays.
	void RemovePlatformFile(IPlatformFile* PlatformFileToRemove);

	static IPlatformFile& GetPlatformPhysical();

private:
	FPlatformFileManager() = default;
	std::atomic<IPlatformFile*> TopmostPlatformFile = nullptr;
};
