#pragma once

#include "HttpModule.h"

#include "Misc/ConfigCacheIni.h"

#include <string>
#include <vector>

namespace QLXTest
{
	// Sets keys of the engine ini's [HTTP] section for its lifetime and makes the module read them.
	class FScopedHttpSettings
	{
	public:
		FScopedHttpSettings(std::initializer_list<std::pair<const TCHAR*, FString>> Values)
		{
			for (const auto& [Key, Value] : Values)
			{
				GConfig->SetString(TEXT("HTTP"), Key, *Value, GEngineIni);
				Keys.push_back(Key);
			}
			FHttpModule::Get().UpdateConfigs();
		}
		~FScopedHttpSettings()
		{
			for (const TCHAR* Key : Keys) GConfig->RemoveKey(TEXT("HTTP"), Key, GEngineIni);
			FHttpModule::Get().UpdateConfigs();
		}

	private:
		std::vector<const TCHAR*> Keys;
	};

	inline FString ToFString(const std::string& Utf8) { return FString(Utf8); }
}
