// Feeds arbitrary bytes to the config text reader: decoded as a file would be,
// parsed as a default layer, applied again as a saved layer over it, and
// written back. Nothing may crash, and a file never differs from itself.

#include "Logging/LogMacros.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"

#include <cstddef>
#include <cstdint>

namespace
{
	void Require(bool bCondition)
	{
		if (!bCondition) __builtin_trap();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size > 64 * 1024) return 0;
	// Skipped lines warn; the fuzzer would drown in them.
	[[maybe_unused]] static const bool bQuiet = (LogConfig.SetVerbosity(ELogVerbosity::Error), true);

	FString Text;
	FFileHelper::BufferToString(Text, Data, static_cast<int32>(Size));

	FConfigFile Default;
	Default.CombineFromBuffer(Text, FString(TEXT("fuzz.ini")));
	Require(Default.ToIniTextDiff(Default).IsEmpty());

	FConfigFile Layered = Default;
	Layered.CombineFromBuffer(Text, FString(TEXT("fuzz-saved.ini")));
	const FString Diff = Layered.ToIniTextDiff(Default);

	FConfigFile Reread;
	Reread.CombineFromBuffer(Layered.ToIniText(), FString(TEXT("fuzz-written.ini")));
	Reread.CombineFromBuffer(Diff, FString(TEXT("fuzz-diff.ini")));
	return 0;
}
