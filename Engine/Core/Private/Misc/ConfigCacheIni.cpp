/*
 * Reads ini text into sections of ordered key and value entries, caches the files, and writes
 * changes back. A named branch has two layers: a project default file and a saved file combined
 * over it. Lookups go through FindEntry, which loads a file on first use; setters change the
 * merged file and mark it Dirty, and Flush writes it. For a branch just the difference from the
 * default layer is saved, in the same line commands that CombineFromBuffer reads. One mutex guards
 * the cache, and since public methods that hold it call Find, which locks again, it has to be
 * recursive.
 */
#include "Misc/ConfigCacheIni.h"

#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <filesystem>

QLX::Config::FGlobalConfigPtr GConfig;
// These are bare names without folder or extension, which FindEntry resolves to branches.
FString GEngineIni(TEXT("Engine"));
FString GGameIni(TEXT("Game"));
FString GInputIni(TEXT("Input"));
FString GGameUserSettingsIni(TEXT("GameUserSettings"));

// ---------------------------------------------------------------------------
// FConfigSection

const FConfigValue* FConfigSection::Find(const FString& Key) const
{
	// A key may occur several times, each as its own entry, and the earliest one wins here. The
	// pointer leads into Entries, so don't keep it across an add or a remove.
	for (const FEntry& Entry : Entries)
		if (Entry.Key == Key) return &Entry.Value;
	return nullptr;
}

FConfigValue* FConfigSection::Find(const FString& Key)
{
	for (FEntry& Entry : Entries)
		if (Entry.Key == Key) return &Entry.Value;
	return nullptr;
}

void FConfigSection::MultiFind(const FString& Key, TArray<FString>& OutValues) const
{
	// Values come out in entry order, which is how arrays are stored. A missing key leaves the
	// output empty.
	OutValues.Reset();
	for (const FEntry& Entry : Entries)
		if (Entry.Key == Key) OutValues.Add(Entry.Value.GetValue());
}

void FConfigSection::Add(const FString& Key, const FString& Value)
{
	Entries.Add(FEntry{Key, FConfigValue(Value)});
}

void FConfigSection::AddUnique(const FString& Key, const FString& Value)
{
	for (const FEntry& Entry : Entries)
		if (Entry.Key == Key && Entry.Value == FConfigValue(Value)) return;
	Add(Key, Value);
}

int32 FConfigSection::Remove(const FString& Key)
{
	return Entries.RemoveAll([&Key](const FEntry& Entry) { return Entry.Key == Key; });
}

// Removes the first entry where both key and value match; a second identical pair stays. The
// result is 0 or 1.
int32 FConfigSection::RemoveSingle(const FString& Key, const FString& Value)
{
	const FConfigValue Wanted(Value);
	const int32 Index = Entries.IndexOfByPredicate([&](const FEntry& Entry) { return Entry.Key == Key && Entry.Value == Wanted; });
	if (Index == INDEX_NONE) return 0;
	Entries.RemoveAt(Index);
	return 1;
}

void FConfigSection::Set(const FString& Key, const FString& Value)
{
	const int32 First = Entries.IndexOfByPredicate([&Key](const FEntry& Entry) { return Entry.Key == Key; });
	if (First == INDEX_NONE)
	{
		Add(Key, Value);
		return;
	}
	Entries[First].Value = FConfigValue(Value);
	// Later entries of the key are dropped so that one value remains. Walking from the back keeps
	// the indices still to be visited, and First, valid after each removal.
	for (int32 i = Entries.Num() - 1; i > First; --i)
		if (Entries[i].Key == Key) Entries.RemoveAt(i);
}

TArray<FString> FConfigSection::GetKeys() const
{
	TArray<FString> Keys;
	// Each key is listed once, at its first appearance, so the diff code handles an array key in
	// one go.
	for (const FEntry& Entry : Entries) Keys.AddUnique(Entry.Key);
	return Keys;
}

bool FConfigSection::operator==(const FConfigSection& Other) const
{
	if (Entries.Num() != Other.Entries.Num()) return false;
	// Entries are compared by position, so the same pairs in another order count as different.
	for (int32 i = 0; i < Entries.Num(); ++i)
	{
		if (!Entries[i].Key.Equals(Other.Entries[i].Key, ESearchCase::IgnoreCase) || Entries[i].Value != Other.Entries[i].Value) return false;
	}
	return true;
}

// ---------------------------------------------------------------------------
// FConfigFile

namespace
{
	FString UnquoteValue(const FString& Value)
	{
		// Quotes are removed only as a pair around the whole value; a lone one is part of the
		// text.
		if (Value.Len() < 2 || Value[0] != u'"' || Value[Value.Len() - 1] != u'"') return Value;
		FString Out;
		for (int32 i = 1; i < Value.Len() - 1; ++i)
		{
			const TCHAR C = Value[i];
			if (C == u'\\' && i + 1 < Value.Len() - 1 && (Value[i + 1] == u'"' || Value[i + 1] == u'\\'))
			{
				Out += Value[++i];
				continue;
			}
			Out += C;
		}
		return Out;
	}

	FString QuoteValueIfNeeded(const FString& Value)
	{
		// Quotes are added where reading would otherwise change the value: the parser trims blanks
		// at both ends and may strip an outer pair of quotes. Quotes further inside need no
		// protection.
		const bool bNeedsQuotes = !Value.IsEmpty() && (TChar::IsWhitespace(Value[0]) || TChar::IsWhitespace(Value[Value.Len() - 1]) || Value[0] == u'"');
		if (!bNeedsQuotes) return Value;
		FString Out(TEXT("\""));
		for (TCHAR C : Value.GetStorage())
		{
			// Undone by UnquoteValue, so a quoted value survives writing and reading.
			if (C == u'"' || C == u'\\') Out += u'\\';
			Out += C;
		}
		Out += u'"';
		return Out;
	}

	void AppendLine(FString& Out, const FString& Key, const FString& Value, const TCHAR* Prefix = TEXT(""))
	{
		Out += Prefix;
		Out += Key;
		Out += TEXT("=");
		Out += QuoteValueIfNeeded(Value);
		Out += LINE_TERMINATOR;
	}

	// Order and letter case both count, so a change of case alone is enough to be stored or
	// written.
	bool SameValues(const TArray<FString>& A, const TArray<FString>& B)
	{
		if (A.Num() != B.Num()) return false;
		for (int32 i = 0; i < A.Num(); ++i)
			if (!A[i].Equals(B[i], ESearchCase::CaseSensitive)) return false;
		return true;
	}

	// The lines that give Key the values Values over a layer where it holds BaseCount values.
	void AppendKeyDiff(FString& Out, const FString& Key, const TArray<FString>& Values, int32 BaseCount)
	{
		// One plain line is enough here, because the first plain line for a key in a text replaces
		// what the lower layer gave.
		if (Values.Num() == 1 && BaseCount <= 1)
		{
			AppendLine(Out, Key, Values[0]);
			return;
		}
		// The base values are cleared before the new list is written. Base A, B and new values A,
		// C, A give !Key=ClearArray, +Key=A, +Key=C, .Key=A.
		if (BaseCount > 0) AppendLine(Out, Key, FString(TEXT("ClearArray")), TEXT("!"));
		for (int32 i = 0; i < Values.Num(); ++i)
		{
			bool bRepeat = false;
			// A repeated value needs the '.' command, since '+' skips a pair that is already
			// present.
			for (int32 j = 0; j < i && !bRepeat; ++j) bRepeat = Values[j].Equals(Values[i], ESearchCase::CaseSensitive);
			AppendLine(Out, Key, Values[i], bRepeat ? TEXT(".") : TEXT("+"));
		}
	}
}

const FConfigSection* FConfigFile::FindSection(const FString& SectionName) const { return Sections.Find(SectionName); }

FConfigSection* FConfigFile::FindSection(const FString& SectionName) { return Sections.Find(SectionName); }

FConfigSection& FConfigFile::FindOrAddSection(const FString& SectionName) { return Sections.FindOrAdd(SectionName); }

bool FConfigFile::RemoveSection(const FString& SectionName) { return Sections.Remove(SectionName) > 0; }

TArray<FString> FConfigFile::GetSectionNames() const
{
	TArray<FString> Names;
	Sections.GetKeys(Names);
	return Names;
}

// Name is left alone; the sections and the Dirty mark are reset.
void FConfigFile::Empty()
{
	Sections.Empty();
	Dirty = false;
}

bool FConfigFile::Read(const FString& Filename)
{
	FString Text;
	// Loading comes before clearing, so a file that can't be read leaves the present contents in
	// place.
	if (!FFileHelper::LoadFileToString(Text, *Filename)) return false;
	Sections.Empty();
	CombineFromBuffer(Text, Filename);
	return true;
}

// Applies the text on top of the sections already held, which is how a saved layer goes over a
// default one. Bad lines are logged and skipped, and the rest still takes effect. Dirty is not
// touched, as this is loading and not an edit.
void FConfigFile::CombineFromBuffer(const FString& Text, const FString& SourceName)
{
	TArray<FString> Lines;
	// Empty lines are kept in the array, because the line numbers in the warnings are derived from
	// the index.
	Text.ParseIntoArrayLines(Lines, false);

	FString SectionName;
	bool bInSection = false;
	// Keys already given a plain "Key=Value" line in this text, as "Section\nKey".
	TSet<FString> PlainKeysSeen;

	auto Skip = [&](int32 LineNumber, const TCHAR* Reason, const FString& Line)
	{ UE_LOG(LogConfig, Warning, TEXT("%s(%d): %s, line skipped: %s"), *SourceName, LineNumber, Reason, *Line); };

	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const int32 LineNumber = Index + 1;
		const FString Line = Lines[Index].TrimStartAndEnd();
		// A comment sign counts at the start of a line only; later in the line it belongs to the
		// key or value.
		if (Line.IsEmpty() || Line[0] == u';' || Line[0] == u'#') continue;

		if (Line[0] == u'[')
		{
			if (Line[Line.Len() - 1] != u']')
			{
				Skip(LineNumber, TEXT("unterminated section header"), Line);
				// Closes the current section, so the keys below a broken header don't land in the
				// section before it.
				bInSection = false;
				continue;
			}
			SectionName = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
			if (SectionName.IsEmpty())
			{
				Skip(LineNumber, TEXT("empty section name"), Line);
				bInSection = false;
				continue;
			}
			bInSection = true;
			// Adds the section even if no key follows, so a bare header is enough to make it
			// exist.
			FindOrAddSection(SectionName);
			continue;
		}

		TCHAR Command = 0;
		FString Body = Line;
		if (Line[0] == u'+' || Line[0] == u'-' || Line[0] == u'.' || Line[0] == u'!')
		{
			Command = Line[0];
			Body = Line.RightChop(1);
		}
		FString Key;
		FString Value;
		// The first '=' splits the line and later ones stay in the value: "A=B=C" gives key A and
		// value "B=C".
		const int32 Equals = Body.Find(TEXT("="), ESearchCase::CaseSensitive);
		if (Equals == INDEX_NONE)
		{
			// Clearing a key needs no value, so "!Key" is accepted and whatever follows an '=' is
			// ignored for this command.
			if (Command != u'!')
			{
				Skip(LineNumber, TEXT("no '=' in the line"), Line);
				continue;
			}
			Key = Body.TrimStartAndEnd();
		}
		else
		{
			Key = Body.Left(Equals).TrimStartAndEnd();
			Value = UnquoteValue(Body.RightChop(Equals + 1).TrimStartAndEnd());
		}
		if (Key.IsEmpty())
		{
			Skip(LineNumber, TEXT("empty key"), Line);
			continue;
		}
		if (!bInSection)
		{
			Skip(LineNumber, TEXT("key outside any section"), Line);
			continue;
		}

		FConfigSection& Section = FindOrAddSection(SectionName);
		switch (Command)
		{
		case u'+':
			Section.AddUnique(Key, Value);
			break;
		case u'.':
			Section.Add(Key, Value);
			break;
		case u'-':
			Section.RemoveSingle(Key, Value);
			break;
		case u'!':
			Section.Remove(Key);
			break;
		default:
		{
			// The line break can't occur in a section name or key taken from one line, so two
			// different pairs can't form the same text.
			const FString SeenKey = SectionName + TEXT("\n") + Key;
			if (PlainKeysSeen.Contains(SeenKey))
			{
				// A further plain line for the key extends it to an array. With A and B from a
				// lower layer, the lines Key=C and Key=D leave C, D: the first replaces, the
				// second adds.
				Section.Add(Key, Value);
			}
			else
			{
				PlainKeysSeen.Add(SeenKey);
				Section.Remove(Key);
				Section.Add(Key, Value);
			}
			break;
		}
		}
	}
}

// Writes each entry as a plain line. Reading the text into an empty file restores arrays too,
// because repeated plain lines add up.
FString FConfigFile::ToIniText() const
{
	FString Out;
	for (const auto& Pair : Sections)
	{
		Out += TEXT("[") + Pair.Key + TEXT("]") + LINE_TERMINATOR;
		for (const FConfigSection::FEntry& Entry : Pair.Value) AppendLine(Out, Entry.Key, Entry.Value.GetValue());
		Out += LINE_TERMINATOR;
	}
	return Out;
}

// Produces the text that turns Base into this file when combined over it. Unchanged keys are left
// out, so later edits to the default file still reach them.
FString FConfigFile::ToIniTextDiff(const FConfigFile& Base) const
{
	FString Out;
	auto EmitSection = [&Out](const FString& Name, const FString& Body)
	{
		// No header is written for a section without differences, which includes a new section
		// that has no keys.
		if (Body.IsEmpty()) return;
		Out += TEXT("[") + Name + TEXT("]") + LINE_TERMINATOR;
		Out += Body;
		Out += LINE_TERMINATOR;
	};

	for (const auto& Pair : Sections)
	{
		const FConfigSection* BaseSection = Base.FindSection(Pair.Key);
		FString Body;
		TArray<FString> Values;
		TArray<FString> BaseValues;
		for (const FString& Key : Pair.Value.GetKeys())
		{
			Pair.Value.MultiFind(Key, Values);
			if (BaseSection) BaseSection->MultiFind(Key, BaseValues);
			else BaseValues.Reset();
			if (!SameValues(Values, BaseValues)) AppendKeyDiff(Body, Key, Values, BaseValues.Num());
		}
		if (BaseSection)
		{
			// Keys that exist in the base alone were removed here and need an explicit clear line,
			// or the next load would bring them back.
			for (const FString& Key : BaseSection->GetKeys())
				if (!Pair.Value.Contains(Key)) AppendLine(Body, Key, FString(TEXT("ClearArray")), TEXT("!"));
		}
		EmitSection(Pair.Key, Body);
	}
	// Sections removed from this one: clear what the base gives them.
	for (const auto& Pair : Base.Sections)
	{
		// Sections present in both were handled by the loop above. A removed section returns after
		// loading as an empty one, since its header is still written.
		if (FindSection(Pair.Key)) continue;
		FString Body;
		for (const FString& Key : Pair.Value.GetKeys()) AppendLine(Body, Key, FString(TEXT("ClearArray")), TEXT("!"));
		EmitSection(Pair.Key, Body);
	}
	return Out;
}

bool FConfigFile::Write(const FString& Filename) const
{
	return FFileHelper::SaveStringToFile(ToIniText(), *Filename);
}

bool FConfigFile::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const
{
	const FConfigSection* Found = FindSection(FString(Section));
	const FConfigValue* Entry = Found ? Found->Find(FString(Key)) : nullptr;
	// Value stays as the caller set it when the section or key is missing, so it can hold a
	// default beforehand. The typed getters below build on this.
	if (!Entry) return false;
	Value = Entry->GetValue();
	return true;
}

bool FConfigFile::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text)) return false;
	// True means the key was found, not that its text is a number: "12abc" gives 12 and "abc"
	// gives 0.
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigFile::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text)) return false;
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigFile::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text)) return false;
	Value = FCString::Atod(*Text);
	return true;
}

bool FConfigFile::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text)) return false;
	Value = FCString::ToBool(*Text);
	return true;
}

int32 FConfigFile::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const
{
	// Unlike the single-value getters, this clears the output even if the section or key is
	// missing.
	Value.Reset();
	if (const FConfigSection* Found = FindSection(FString(Section))) Found->MultiFind(FString(Key), Value);
	return Value.Num();
}

void FConfigFile::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value)
{
	FConfigSection& Found = FindOrAddSection(FString(Section));
	FConfigValue* Entry = Found.Find(FString(Key));
	const FConfigValue NewValue{FString(Value)};
	if (!Entry)
	{
		Found.Add(FString(Key), FString(Value));
		Dirty = true;
	}
	else if (*Entry != NewValue)
	{
		*Entry = NewValue;
		Dirty = true;
	}
}

void FConfigFile::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value)
{
	FConfigSection& Found = FindOrAddSection(FString(Section));
	TArray<FString> Old;
	Found.MultiFind(FString(Key), Old);
	// Equal lists return early and keep both the entry order and the Dirty mark.
	if (SameValues(Old, Value)) return;
	Found.Remove(FString(Key));
	// The new values go to the end of the section. With an empty list nothing is added, so the key
	// is gone.
	for (const FString& Item : Value) Found.Add(FString(Key), Item);
	Dirty = true;
}

// ---------------------------------------------------------------------------
// FConfigCacheIni

struct FConfigCacheIni::FEntry
{
	// Full path of the file: the saved layer for a branch.
	FString Path;
	// Empty for a file that is not a branch.
	FString BranchName;
	// Stays empty for a file that is not a branch, as does the Default layer below.
	FString DefaultPath;
	// The default layer as it was read, kept unchanged as the baseline for the diff in WriteEntry.
	FConfigFile Default;
	// The merged contents. Find hands out its address, and reads and edits go here.
	FConfigFile File;
	bool IsBranch() const { return !BranchName.IsEmpty(); }
};

namespace
{
	bool IsBareName(const FString& Filename)
	{
		// "Engine" is a bare name; "Engine.ini" and "Config/Engine" are paths.
		return !Filename.IsEmpty() && !Filename.Contains(TEXT("/")) && !Filename.Contains(TEXT("\\")) && !Filename.EndsWith(TEXT(".ini"));
	}

	FString SavedPlatformDir() { return FPaths::GeneratedConfigDir() + TEXT("LinuxServer/"); }

	// Relative paths are taken from the working folder, as the file layers take them.
	FString FullPath(const FString& Filename)
	{
		std::error_code Error;
		// The error_code form doesn't throw. If the working folder can't be determined the path is
		// empty and this becomes "/".
		const FString WorkingDir(std::filesystem::current_path(Error).string() + "/");
		return FPaths::ConvertRelativePathToFull(WorkingDir, Filename);
	}
}

FConfigCacheIni::FConfigCacheIni() = default;

// Destruction writes nothing, so changes have to be flushed before.
FConfigCacheIni::~FConfigCacheIni() = default;

FString FConfigCacheIni::GetDefaultConfigPath(const FString& BaseIniName)
{
	return FPaths::ProjectConfigDir() + TEXT("Default") + BaseIniName + TEXT(".ini");
}

FString FConfigCacheIni::GetSavedConfigPath(const FString& BaseIniName) { return SavedPlatformDir() + BaseIniName + TEXT(".ini"); }

FString FConfigCacheIni::GetConfigFilename(const TCHAR* BaseIniName) const { return FString(BaseIniName); }

// Rebuilds the entry from disk and discards unsaved edits. If the default file has Port=1 and the
// saved one Port=2, File ends with 2 while Default keeps 1, and a later write contains just the
// Port=2 line.
void FConfigCacheIni::LoadEntry(FEntry& Entry)
{
	Entry.Default.Empty();
	Entry.File.Empty();
	if (Entry.IsBranch())
	{
		Entry.Default.Name = Entry.BranchName;
		Entry.File.Name = Entry.BranchName;
		Entry.Default.Read(Entry.DefaultPath);
		// The copy must come before the saved text is combined, since that text holds only
		// differences. A missing saved file leaves the plain defaults.
		Entry.File = Entry.Default;
		FString SavedText;
		if (FFileHelper::LoadFileToString(SavedText, *Entry.Path)) Entry.File.CombineFromBuffer(SavedText, Entry.Path);
	}
	else
	{
		Entry.File.Name = Entry.Path;
		Entry.File.Read(Entry.Path);
	}
	Entry.File.Dirty = false;
}

// Resolves a name or path to its cached entry and loads it on first use. The caller must hold
// Mutex, because Entries is read and may grow. An empty name gives null.
FConfigCacheIni::FEntry* FConfigCacheIni::FindEntry(const FString& Filename, bool bCreateIfNotFound)
{
	if (Filename.IsEmpty()) return nullptr;
	FString BranchName;
	FString Path;
	if (IsBareName(Filename))
	{
		BranchName = Filename;
		Path = GetSavedConfigPath(Filename);
	}
	else
	{
		Path = FullPath(Filename);
		// A path directly inside the saved folder is treated as a branch as well, so its default
		// layer is loaded and writes remain diffs.
		if (FPaths::IsSamePath(FPaths::GetPath(Path), SavedPlatformDir())) BranchName = FPaths::GetBaseFilename(Path);
	}

	for (const std::unique_ptr<FEntry>& Entry : Entries)
		if (Entry->Path.Equals(Path, ESearchCase::CaseSensitive)) return Entry.get();

	const bool bExists = FPaths::FileExists(Path);
	// A branch gets an entry even if neither of its files exists. Another path must exist on disk
	// unless the caller asks for creation, so a mere lookup doesn't cache files that aren't there.
	if (BranchName.IsEmpty() && !bExists && !bCreateIfNotFound) return nullptr;

	auto Entry = std::make_unique<FEntry>();
	Entry->Path = Path;
	Entry->BranchName = BranchName;
	if (!BranchName.IsEmpty()) Entry->DefaultPath = GetDefaultConfigPath(BranchName);
	LoadEntry(*Entry);
	// Entries are held by pointer, so growing the vector moves no FEntry and the file addresses
	// given out by Find remain valid until the entry is removed.
	Entries.push_back(MoveTemp(Entry));
	return Entries.back().get();
}

FConfigFile* FConfigCacheIni::Find(const FString& Filename, bool bCreateIfNotFound)
{
	std::lock_guard Lock(Mutex);
	FEntry* Entry = FindEntry(Filename, bCreateIfNotFound);
	// The lock ends with this call. The methods below take it themselves before calling, so it
	// covers their use of the file too.
	return Entry ? &Entry->File : nullptr;
}

FConfigFile* FConfigCacheIni::LoadFile(const FString& Path)
{
	std::lock_guard Lock(Mutex);
	FEntry* Entry = FindEntry(Path, false);
	if (!Entry) return nullptr;
	// Rereads an entry that was already cached, dropping unsaved edits. The returned address stays
	// the same as before.
	LoadEntry(*Entry);
	return &Entry->File;
}

void FConfigCacheIni::Reload(const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	if (Filename.IsEmpty())
	{
		// An empty name reloads each cached file. Entries are refilled in place, so their file
		// addresses still hold, but pointers to sections or values inside do not.
		for (const std::unique_ptr<FEntry>& Entry : Entries) LoadEntry(*Entry);
		return;
	}
	if (FEntry* Entry = FindEntry(Filename, false)) LoadEntry(*Entry);
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	FEntry* Entry = FindEntry(Filename, false);
	// Unsaved edits are dropped without a write, and pointers from Find to this file end here. A
	// null Entry matches no item.
	std::erase_if(Entries, [Entry](const std::unique_ptr<FEntry>& Item) { return Item.get() == Entry; });
}

void FConfigCacheIni::WriteEntry(FEntry& Entry)
{
	// Untouched files are not rewritten.
	if (!Entry.File.Dirty) return;
	if (Entry.IsBranch())
	{
		const FString Text = Entry.File.ToIniTextDiff(Entry.Default);
		// Nothing to keep and no earlier saved layer: no file at all.
		if (Text.IsEmpty() && !FPaths::FileExists(Entry.Path))
		{
			Entry.File.Dirty = false;
			return;
		}
		// An empty diff is still written over an existing saved file, as the old overrides in it
		// would otherwise return on the next load.
		if (!FFileHelper::SaveStringToFile(Text, *Entry.Path))
		{
			UE_LOG(LogConfig, Warning, TEXT("Could not write config file '%s'"), *Entry.Path);
			// Dirty stays set after a failure, so the next Flush tries again if the entry is still
			// cached.
			return;
		}
	}
	else if (!Entry.File.Write(Entry.Path))
	{
		UE_LOG(LogConfig, Warning, TEXT("Could not write config file '%s'"), *Entry.Path);
		return;
	}
	Entry.File.Dirty = false;
}

void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	if (Filename.IsEmpty())
	{
		for (const std::unique_ptr<FEntry>& Entry : Entries) WriteEntry(*Entry);
		// Clearing comes after the writes and ends the life of the files handed out by Find.
		if (bRemoveFromCache) Entries.clear();
		return;
	}
	FEntry* Entry = FindEntry(Filename, false);
	if (!Entry) return;
	WriteEntry(*Entry);
	if (bRemoveFromCache) std::erase_if(Entries, [Entry](const std::unique_ptr<FEntry>& Item) { return Item.get() == Entry; });
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->GetString(Section, Key, Value);
}

FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	FString Value;
	GetString(Section, Key, Value, Filename);
	// A missing key and an empty value look the same here; GetString tells them apart.
	return Value;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->GetInt(Section, Key, Value);
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->GetFloat(Section, Key, Value);
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->GetDouble(Section, Key, Value);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->GetBool(Section, Key, Value);
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	Value.Reset();
	const FConfigFile* File = Find(Filename);
	return File ? File->GetArray(Section, Key, Value) : 0;
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	Result.Reset();
	const FConfigFile* File = Find(Filename);
	const FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
	if (!Found) return false;
	// Lines carry the stored value without the quoting that file output may add.
	for (const FConfigSection::FEntry& Entry : *Found) Result.Add(Entry.Key + TEXT("=") + Entry.Value.GetValue());
	return true;
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	std::lock_guard Lock(Mutex);
	OutSectionNames.Reset();
	const FConfigFile* File = Find(Filename);
	if (!File) return false;
	OutSectionNames = File->GetSectionNames();
	return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	const FConfigFile* File = Find(Filename);
	return File && File->FindSection(FString(Section)) != nullptr;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	// Creation is allowed, so setting a value in a file that doesn't exist yet starts one in
	// memory; Flush puts it on disk.
	if (FConfigFile* File = Find(Filename, true)) File->SetString(Section, Key, Value);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%i"), Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	// %f writes six decimals, so 0.5 is stored as "0.500000" and finer digits are not kept.
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	// ToBool reads these words back.
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	if (FConfigFile* File = Find(Filename, true)) File->SetArray(Section, Key, Value);
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	FConfigFile* File = Find(Filename);
	FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
	if (!Found || Found->Remove(FString(Key)) == 0) return false;
	// Marked by hand, because FConfigSection has no access to the file's Dirty flag. On the next
	// write a key that the default layer holds gets a clear line, so the removal lasts.
	File->Dirty = true;
	return true;
}

bool FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard Lock(Mutex);
	FConfigFile* File = Find(Filename);
	// The whole section is removed, not just its entries. A section that doesn't exist returns
	// false and triggers no write.
	if (!File || !File->RemoveSection(FString(Section))) return false;
	File->Dirty = true;
	return true;
}

// ---------------------------------------------------------------------------

namespace QLX::Config
{
	FConfigCacheIni* GetGlobalConfig()
	{
		// Lives until exit, after every static that may still read config.
		static FConfigCacheIni* Instance = []
		{
			GEngineIni = TEXT("Engine");
			GGameIni = TEXT("Game");
			GInputIni = TEXT("Input");
			GGameUserSettingsIni = TEXT("GameUserSettings");
			return new FConfigCacheIni;
		}();
		return Instance;
	}

	// The call is made for its side effect, creating the shared instance at a chosen moment;
	// repeating it changes nothing.
	void InitializeConfigSystem() { GetGlobalConfig(); }
}
