#pragma once

#include "Containers/UnrealString.h"

// Path text and the project's standard folders. Folder functions return
// absolute paths that end with "/". Both '/' and '\' separate parts.
class FPaths
{
public:
	// The project root, where Config/, Content/ and Saved/ lie.
	static FString ProjectDir();
	// A relative Dir is taken from the working folder. An empty Dir restores the
	// default: $QLX_PROJECT_DIR when set, else the nearest ancestor of the
	// executable's folder that holds a Config/ folder, else the working folder.
	static void SetProjectDir(const FString& Dir);

	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString ProjectSavedDir();
	static FString ProjectLogDir();
	static FString ProjectPluginsDir();
	// Saved/Config/: the saved layer of the config files.
	static FString GeneratedConfigDir();
	// Saved/PersistentDownloadDir, without a trailing slash as the engine gives it.
	static FString ProjectPersistentDownloadDir();
	static FString EngineDir();
	static FString EngineContentDir();
	static FString EngineConfigDir();
	// The working folder when the process started.
	static FString LaunchDir();

	// Joins the parts with '/', adding one only where neither side has it.
	template <typename... PathTypes>
	static FString Combine(const PathTypes&... InPaths)
	{
		static_assert(sizeof...(PathTypes) > 0, "Combine needs at least one part");
		const FString Parts[] = {FString(InPaths)...};
		return CombineInternal(Parts, static_cast<int32>(sizeof...(PathTypes)));
	}

	// Relative paths are taken from the process base directory (the executable's folder).
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

	// "a/b/c.txt" gives "c.txt"; trailing separators are ignored ("a/b/" gives "b").
	static FString GetCleanFilename(const FString& InPath);
	// The file name without its extension; with bRemovePath false the folder stays.
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// Text after the last dot of the clean file name ("a/.cfg" gives "cfg").
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// Everything before the last separator, or "" when there is none.
	static FString GetPath(const FString& InPath);
	// The last part, ignoring a trailing separator.
	static FString GetPathLeaf(const FString& InPath);
	// Replaces an existing extension; a path without one is returned unchanged.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	// Replaces or adds the extension.
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);
	static void Split(const FString& InPath, FString& PathPart, FString& FilenamePart, FString& ExtensionPart);

	// Backslashes become slashes.
	static void NormalizeFilename(FString& InPath);
	// Backslashes become slashes and one trailing slash is removed, except for
	// a root ("/", "C:/") or a doubled slash.
	static void NormalizeDirectoryName(FString& InPath);
	// Removes "." parts and folds "name/.." pairs. False when a ".." would climb
	// above the start of the path; the path is then left unchanged.
	static bool CollapseRelativeDirectories(FString& InPath);
	static void RemoveDuplicateSlashes(FString& InPath);
	static bool IsRelative(const FString& InPath);
	static bool IsDrive(const FString& InPath);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);
	// Both made full, slashes deduplicated and a trailing slash ignored; case matters.
	static bool IsSamePath(const FString& PathA, const FString& PathB);
	// Rewrites InPath relative to the folder of InRelativeTo (a folder must end
	// with '/'). False when they lie on different drives.
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);

private:
	static FString CombineInternal(const FString* Parts, int32 NumParts);
};
