/*
 * Works out the project and engine folders and edits path text. The project and engine getters
 * build on ProjectDir, which is detected on first use or set by SetProjectDir, and is kept behind
 * a mutex. Path editing is string work that does not consult the disk. ConvertRelativePathToFull
 * is the shared core: it joins, turns backslashes into slashes and folds "." and "..", and both
 * IsSamePath and MakePathRelativeTo compare its results.
 */
#include "Misc/Paths.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace
{
	bool IsSlashOrBackslash(TCHAR C) { return C == u'/' || C == u'\\'; }
	bool IsNotSlashOrBackslash(TCHAR C) { return !IsSlashOrBackslash(C); }

	// The result ends in a slash, and is "/" if the folder cannot be read.
	FString WorkingDir()
	{
		char Buffer[4096] = {};
		if (!getcwd(Buffer, sizeof(Buffer) - 1)) return FString(TEXT("/"));
		FString Dir(Buffer);
		if (!Dir.EndsWith(TEXT("/"))) Dir += TEXT("/");
		return Dir;
	}

	const FString& StartupDir()
	{
		static const FString Dir = WorkingDir();
		return Dir;
	}
	// Taken at load time, before anything can change the working folder.
	[[maybe_unused]] const FString& GStartupDir = StartupDir();

	// Resolves against the current working folder, unlike the one-argument
	// ConvertRelativePathToFull, which uses the program's base folder. The getters append names
	// directly, so the trailing slash is required.
	FString AsFullDir(const FString& Dir)
	{
		FString Full = FPaths::ConvertRelativePathToFull(WorkingDir(), Dir);
		if (!Full.EndsWith(TEXT("/"))) Full += TEXT("/");
		return Full;
	}

	// The environment variable wins; next comes the nearest folder, from the program's own
	// upwards, that holds a "Config" folder; last the working folder.
	FString DetectProjectDir()
	{
		if (const char* Env = std::getenv("QLX_PROJECT_DIR"); Env && *Env)
		{
			return AsFullDir(FString(Env));
		}
		std::error_code Error;
		std::filesystem::path Dir = std::filesystem::path(FString(FPlatformProcess::BaseDir()).ToUtf8()).lexically_normal();
		while (!Dir.empty())
		{
			if (std::filesystem::is_directory(Dir / "Config", Error)) return AsFullDir(FString(Dir.string()));
			const std::filesystem::path Parent = Dir.parent_path();
			// The root is its own parent, so without this test the climb would not end there. A
			// relative path runs out to empty instead.
			if (Parent == Dir) break;
			Dir = Parent;
		}
		return WorkingDir();
	}

	struct FProjectDirSetting
	{
		std::mutex Mutex;
		FString Dir;
	};
	FProjectDirSetting& ProjectDirSetting()
	{
		static FProjectDirSetting Setting;
		return Setting;
	}
}

FString FPaths::ProjectDir()
{
	FProjectDirSetting& Setting = ProjectDirSetting();
	std::lock_guard Lock(Setting.Mutex);
	// Detection runs under the lock, so threads that ask at the same time wait for one result.
	if (Setting.Dir.IsEmpty()) Setting.Dir = DetectProjectDir();
	return Setting.Dir;
}

void FPaths::SetProjectDir(const FString& Dir)
{
	// An empty Dir goes back to detection. The folder is worked out before locking, so the lock
	// covers only the store.
	FString NewDir = Dir.IsEmpty() ? DetectProjectDir() : AsFullDir(Dir);
	FProjectDirSetting& Setting = ProjectDirSetting();
	std::lock_guard Lock(Setting.Mutex);
	Setting.Dir = MoveTemp(NewDir);
}

FString FPaths::ProjectContentDir() { return ProjectDir() + TEXT("Content/"); }
FString FPaths::ProjectConfigDir() { return ProjectDir() + TEXT("Config/"); }
FString FPaths::ProjectSavedDir() { return ProjectDir() + TEXT("Saved/"); }
FString FPaths::ProjectLogDir() { return ProjectSavedDir() + TEXT("Logs/"); }
FString FPaths::ProjectPluginsDir() { return ProjectDir() + TEXT("Plugins/"); }
FString FPaths::GeneratedConfigDir() { return ProjectSavedDir() + TEXT("Config/"); }
FString FPaths::ProjectPersistentDownloadDir() { return ProjectSavedDir() + TEXT("PersistentDownloadDir"); }
FString FPaths::EngineDir() { return ProjectDir() + TEXT("Engine/"); }
FString FPaths::EngineContentDir() { return EngineDir() + TEXT("Content/"); }
FString FPaths::EngineConfigDir() { return EngineDir() + TEXT("Config/"); }
FString FPaths::LaunchDir() { return StartupDir(); }

// Needs at least one part, as Parts[0] is read unconditionally. A slash is added only where
// neither side has one: "A" with "B" and "A" with "/B" both give "A/B". An empty later part adds a
// trailing slash, and an empty first part adds nothing, so a relative path stays relative.
FString FPaths::CombineInternal(const FString* Parts, int32 NumParts)
{
	FString Out = Parts[0];
	for (int32 i = 1; i < NumParts; ++i)
	{
		const FString& Part = Parts[i];
		const bool bOutEndsWithSlash = !Out.IsEmpty() && IsSlashOrBackslash(Out[Out.Len() - 1]);
		if (!Out.IsEmpty() && !bOutEndsWithSlash && (Part.IsEmpty() || Part[0] != u'/')) Out += TEXT("/");
		Out += Part;
	}
	return Out;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(FString(FPlatformProcess::BaseDir()), InPath);
}

// BasePath is ignored when InPath is already rooted. Base "/a/b/" with "../c" joins to "/a/b/../c"
// and folds to "/a/c".
FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Full = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
	// Must come first, since the folding below splits on forward slashes only.
	NormalizeFilename(Full);
	CollapseRelativeDirectories(Full);
	if (Full.IsEmpty()) Full = TEXT("/");
	return Full;
}

// Trailing slashes are skipped before the last part is taken, so "a/b/" gives "b"; a path of
// nothing but slashes gives an empty string.
FString FPaths::GetCleanFilename(const FString& InPath)
{
	const int32 EndPos = InPath.FindLastCharByPredicate(IsNotSlashOrBackslash) + 1;
	const int32 StartPos = InPath.FindLastCharByPredicate(IsSlashOrBackslash, EndPos) + 1;
	return StartPos <= EndPos ? InPath.Mid(StartPos, EndPos - StartPos) : FString();
}

// Removes the last extension only: "a/c.tar.gz" gives "c.tar".
FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Work = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 ExtPos = Work.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (ExtPos != INDEX_NONE)
	{
		// With the path kept, a dot in a folder name is not an extension: "a.b/c" stays whole.
		const int32 LeafPos = bRemovePath ? INDEX_NONE : Work.FindLastCharByPredicate(IsSlashOrBackslash);
		if (LeafPos == INDEX_NONE || ExtPos > LeafPos) Work.LeftInline(ExtPos);
	}
	return Work;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(InPath);
	const int32 DotPos = Filename.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return DotPos == INDEX_NONE ? FString() : Filename.Mid(DotPos + (bIncludeDot ? 0 : 1));
}

// Cuts at the last slash and drops it: "a/b" gives "a", "a/b/" gives "a/b", and a bare "b" gives
// an empty string.
FString FPaths::GetPath(const FString& InPath)
{
	const int32 Pos = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
	return Pos == INDEX_NONE ? FString() : InPath.Left(Pos);
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
	return GetCleanFilename(InPath);
}

namespace
{
	// Index of the extension dot of the last part, or INDEX_NONE.
	int32 FindExtensionDot(const FString& InPath)
	{
		int32 Pos = INDEX_NONE;
		if (!InPath.FindLastChar(u'.', Pos)) return INDEX_NONE;
		// A dot before the last slash belongs to a folder, as in "a.b/c".
		const int32 PathEndPos = InPath.FindLastCharByPredicate(IsSlashOrBackslash);
		return (PathEndPos != INDEX_NONE && PathEndPos > Pos) ? static_cast<int32>(INDEX_NONE) : Pos;
	}

	// Takes "txt" and ".txt" alike; an empty extension adds nothing, not even the dot.
	void AppendExtension(FString& Result, const FString& Extension)
	{
		if (!Extension.IsEmpty() && Extension[0] != u'.') Result += TEXT(".");
		Result += Extension;
	}
}

// Leaves a path without an extension as it is, where SetExtension would add one.
FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Pos = FindExtensionDot(InPath);
	if (Pos == INDEX_NONE) return InPath;
	FString Result = InPath.Left(Pos);
	AppendExtension(Result, InNewExtension);
	return Result;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Pos = FindExtensionDot(InPath);
	FString Result = Pos == INDEX_NONE ? InPath : InPath.Left(Pos);
	AppendExtension(Result, InNewExtension);
	return Result;
}

void FPaths::Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart)
{
	PathPart = GetPath(InPath);
	FilenamePart = GetBaseFilename(InPath);
	ExtensionPart = GetExtension(InPath);
}

void FPaths::NormalizeFilename(FString& InPath)
{
	for (TCHAR& C : InPath.GetStorage())
		if (C == u'\\') C = u'/';
}

// Drops one trailing slash, but keeps it in "/" and "C:/", where it is part of the root, and after
// another slash.
void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	if (InPath.Len() > 1 && InPath.EndsWith(TEXT("/"), ESearchCase::CaseSensitive) && !InPath.EndsWith(TEXT("//"), ESearchCase::CaseSensitive) &&
		!InPath.EndsWith(TEXT(":/"), ESearchCase::CaseSensitive))
	{
		InPath.LeftChopInline(1);
	}
}

// Folds "." and ".." by pushing parts on a stack and popping one for each "..": "/a/./b/../c"
// becomes "/a/c". Returns false, with InPath unchanged, if ".." would climb above the start, as in
// "a/../../b".
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	if (InPath.IsEmpty()) return true;
	const std::u16string_view Text = InPath.View();
	const bool bAbsolute = Text[0] == u'/';

	std::vector<std::u16string_view> Parts;
	// A leading slash yields an empty first part, which stands for the root, and a trailing slash
	// yields an empty last part; joining them again restores both slashes.
	for (size_t Begin = 0;;)
	{
		const size_t Slash = Text.find(u'/', Begin);
		Parts.push_back(Text.substr(Begin, Slash == std::u16string_view::npos ? std::u16string_view::npos : Slash - Begin));
		if (Slash == std::u16string_view::npos) break;
		Begin = Slash + 1;
	}

	std::vector<std::u16string_view> Out;
	for (size_t i = 0; i < Parts.size(); ++i)
	{
		const std::u16string_view Part = Parts[i];
		const bool bLast = i + 1 == Parts.size();
		if (Part == u".")
		{
			// Keeps the trailing slash, so "a/." becomes "a/".
			if (bLast && !Out.empty()) Out.push_back(std::u16string_view());
			continue;
		}
		if (Part == u"..")
		{
			// Doubled slashes before the ".." fold with it; the root never does.
			while (Out.size() > 1 && Out.back().empty()) Out.pop_back();
			// Nothing is left to remove, or only the root.
			if (Out.empty() || (Out.size() == 1 && Out[0].empty())) return false;
			if (Out.size() == 1 && Out[0].size() == 2 && Out[0][1] == u':') return false; // a drive
			Out.pop_back();
			continue;
		}
		Out.push_back(Part);
	}

	std::u16string Result;
	for (size_t i = 0; i < Out.size(); ++i)
	{
		if (i > 0) Result += u'/';
		Result += Out[i];
	}
	// "/a/.." leaves just the empty root part, which joins to an empty string.
	if (bAbsolute && Result.empty()) Result = u"/";
	// Parts and Out are views into InPath's text, so it may be replaced only once Result is
	// complete.
	InPath = FString(MoveTemp(Result));
	return true;
}

// Looks at forward slashes only, so a path with backslashes has to be normalized first.
void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
	std::u16string& S = InPath.GetStorage();
	std::u16string Out;
	Out.reserve(S.size());
	for (TCHAR C : S)
		if (!(C == u'/' && !Out.empty() && Out.back() == u'/')) Out.push_back(C);
	S = MoveTemp(Out);
}

// Rooted means a leading "/", a leading double backslash, or a letter and colon. An empty path or
// a single leading backslash counts as relative.
bool FPaths::IsRelative(const FString& InPath)
{
	const int32 Len = InPath.Len();
	const bool bRooted = Len > 0 &&
		(InPath[0] == u'/' || (Len >= 2 && ((InPath[0] == u'\\' && InPath[1] == u'\\') || (InPath[1] == u':' && TChar::IsAlpha(InPath[0])))));
	return !bRooted;
}

bool FPaths::IsDrive(const FString& InPath)
{
	FString Path = InPath;
	NormalizeFilename(Path);
	return Path == TEXT("/") || (Path.Len() >= 2 && Path.Len() <= 3 && TChar::IsAlpha(Path[0]) && Path[1] == u':' && (Path.Len() == 2 || Path[2] == u'/'));
}

bool FPaths::FileExists(const FString& InPath) { return IFileManager::Get().FileExists(*InPath); }

bool FPaths::DirectoryExists(const FString& InPath) { return IFileManager::Get().DirectoryExists(*InPath); }

// Compares text, not files: "a//b/" equals "a/b", but case matters and links are not followed.
bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	auto Canonical = [](const FString& Path)
	{
		FString Full = ConvertRelativePathToFull(Path);
		RemoveDuplicateSlashes(Full);
		if (Full.Len() > 1 && Full.EndsWith(TEXT("/"))) Full.LeftChopInline(1);
		return Full;
	};
	return Canonical(PathA).Equals(Canonical(PathB), ESearchCase::CaseSensitive);
}

// Treats InRelativeTo as a file and drops its last part: "/a/c/y" relative to "/a/b/x" gives
// "../c/y". To measure from a folder, end it with a slash.
bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	const FString Target = ConvertRelativePathToFull(InPath);
	const FString Source = GetPath(ConvertRelativePathToFull(FString(InRelativeTo)));
	TArray<FString> TargetParts;
	TArray<FString> SourceParts;
	Target.ParseIntoArray(TargetParts, TEXT("/"), true);
	Source.ParseIntoArray(SourceParts, TEXT("/"), true);

	auto DriveOf = [](const TArray<FString>& Parts) -> TCHAR
	{ return (Parts.Num() > 0 && Parts[0].Len() >= 2 && Parts[0][1] == u':') ? TChar::ToUpper(Parts[0][0]) : TCHAR(0); };
	// Two drives share no root, so no relative path exists and InPath is left as it was.
	if (DriveOf(TargetParts) && DriveOf(SourceParts) && DriveOf(TargetParts) != DriveOf(SourceParts)) return false;

	int32 Common = 0;
	while (Common < TargetParts.Num() && Common < SourceParts.Num() &&
		   TargetParts[Common].Equals(SourceParts[Common], ESearchCase::CaseSensitive))
	{
		++Common;
	}
	FString Result;
	// One step up for each source folder below the common part.
	for (int32 i = Common; i < SourceParts.Num(); ++i) Result += TEXT("../");
	for (int32 i = Common; i < TargetParts.Num(); ++i)
	{
		Result += TargetParts[i];
		if (i + 1 < TargetParts.Num()) Result += TEXT("/");
	}
	InPath = Result;
	return true;
}
