#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include <memory>
#include <mutex>
#include <vector>

// One value of a key.
class FConfigValue
{
public:
	FConfigValue() = default;
	explicit FConfigValue(const FString& InValue) : Value(InValue) {}
	const FString& GetValue() const { return Value; }
	const FString& GetSavedValue() const { return Value; }
	bool operator==(const FConfigValue& Other) const { return Value.Equals(Other.Value, ESearchCase::CaseSensitive); }
	bool operator!=(const FConfigValue& Other) const { return !(*this == Other); }

private:
	FString Value;
};

// Ordered key/value pairs; a key that repeats holds an array. Keys compare
// without regard to case, values exactly.
class FConfigSection
{
public:
	struct FEntry
	{
		FString Key;
		FConfigValue Value;
	};

	// The first value of Key.
	const FConfigValue* Find(const FString& Key) const;
	FConfigValue* Find(const FString& Key);
	bool Contains(const FString& Key) const { return Find(Key) != nullptr; }
	// Every value of Key in order; OutValues is emptied first.
	void MultiFind(const FString& Key, TArray<FString>& OutValues) const;
	void Add(const FString& Key, const FString& Value);
	// Adds unless Key already holds exactly this value.
	void AddUnique(const FString& Key, const FString& Value);
	// Removes every value of Key; the count removed.
	int32 Remove(const FString& Key);
	// Removes the first value of Key equal to Value.
	int32 RemoveSingle(const FString& Key, const FString& Value);
	// Key then holds Value alone, where its first value was.
	void Set(const FString& Key, const FString& Value);
	// The keys in order of first appearance.
	TArray<FString> GetKeys() const;
	int32 Num() const { return Entries.Num(); }
	bool IsEmpty() const { return Entries.IsEmpty(); }
	void Empty() { Entries.Empty(); }
	bool operator==(const FConfigSection& Other) const;
	bool operator!=(const FConfigSection& Other) const { return !(*this == Other); }

	const FEntry* begin() const { return Entries.begin(); }
	const FEntry* end() const { return Entries.end(); }

private:
	TArray<FEntry> Entries;
};

// The sections of one config file (or of one layered branch), in file order.
// Section names compare without regard to case.
//
// Ini text: "[Section]" starts a section; "Key=Value" sets Key (the first such
// line for a key in one text replaces every earlier value, later ones in the
// same text add to it, so a repeated key is an array); "+Key=Value" adds
// unless the value is there already; ".Key=Value" always adds; "-Key=Value"
// removes that value; "!Key" or "!Key=ClearArray" removes every value. Blank
// lines and lines starting with ';' or '#' are ignored. Keys and values are
// trimmed; a value in double quotes keeps its inner text, with \" and \\ as
// escapes. Malformed lines are skipped with a warning naming file and line.
class FConfigFile
{
public:
	// The branch's base name, or the file's path.
	FString Name;
	// Changed since it was read or last written.
	bool Dirty = false;

	const FConfigSection* FindSection(const FString& SectionName) const;
	FConfigSection* FindSection(const FString& SectionName);
	FConfigSection& FindOrAddSection(const FString& SectionName);
	bool RemoveSection(const FString& SectionName);
	TArray<FString> GetSectionNames() const;
	int32 Num() const { return Sections.Num(); }
	void Empty();

	// Replaces the contents with the file's; false when it cannot be read.
	bool Read(const FString& Filename);
	// Applies ini text over the contents; SourceName is the name warnings give.
	void CombineFromBuffer(const FString& Text, const FString& SourceName);
	// The whole contents as ini text.
	FString ToIniText() const;
	// Ini text that turns Base into this: only keys whose values differ.
	FString ToIniTextDiff(const FConfigFile& Base) const;
	// Writes ToIniText() (as FFileHelper's automatic encoding does).
	bool Write(const FString& Filename) const;

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const;
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const;
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const;
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value) const;
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const;
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const;
	// Sets the first value of Key (adding it when missing); marks the file dirty on a change.
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value);

private:
	TMap<FString, FConfigSection> Sections;
};

// Every config file in use. A branch named N ("Engine", "Game", ...) is
// Config/Default<N>.ini of the project with the saved layer
// Saved/Config/LinuxServer/<N>.ini applied over it; Flush writes to the saved
// layer only what differs from the default layer. Branches load on first use
// and belong to the project root they were loaded from. Other files are
// named by path. Thread-safe.
class FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Filename is a branch name, a branch's saved path, or any other file's
	// path (read when it exists; with bCreateIfNotFound an empty one otherwise).
	FConfigFile* Find(const FString& Filename, bool bCreateIfNotFound = false);
	// Reads (again) an arbitrary file; null when it cannot be read.
	FConfigFile* LoadFile(const FString& Path);
	// Drops unsaved changes and reads the file or branch again (every cached one when empty).
	void Reload(const FString& Filename = FString());
	// Forgets a file without writing it.
	void UnloadFile(const FString& Filename);
	// Writes the dirty files (or just Filename).
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// The name GConfig takes for a base name: the branch name itself.
	FString GetConfigFilename(const TCHAR* BaseIniName) const;
	// The layers of a branch on disk, under the current project root.
	static FString GetDefaultConfigPath(const FString& BaseIniName);
	static FString GetSavedConfigPath(const FString& BaseIniName);

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	FString GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	// "True", "Yes", "On" and non-zero numbers are true.
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	// Every value of Key; the count.
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename);
	// "Key=Value" for every entry; false when the section does not exist.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	// Removes the section and its keys.
	bool EmptySection(const TCHAR* Section, const FString& Filename);

private:
	struct FEntry;
	FEntry* FindEntry(const FString& Filename, bool bCreateIfNotFound);
	void LoadEntry(FEntry& Entry);
	void WriteEntry(FEntry& Entry);

	std::recursive_mutex Mutex;
	std::vector<std::unique_ptr<FEntry>> Entries;
};

namespace QLX::Config
{
	// Creates GConfig once and sets the file-name globals; GConfig's first use does it too.
	void InitializeConfigSystem();
	FConfigCacheIni* GetGlobalConfig();

	// What GConfig is: a pointer to the global cache, made on first use.
	struct FGlobalConfigPtr
	{
		FConfigCacheIni* operator->() const { return GetGlobalConfig(); }
		FConfigCacheIni& operator*() const { return *GetGlobalConfig(); }
		operator FConfigCacheIni*() const { return GetGlobalConfig(); }
	};
}

extern QLX::Config::FGlobalConfigPtr GConfig;
// Branch names of the engine's config files.
extern FString GEngineIni;
extern FString GGameIni;
extern FString GInputIni;
extern FString GGameUserSettingsIni;
