/*
 * Carries out the platform file interface with POSIX calls and keeps the chain of layers that may
 * be stacked above it. Paths are normalised and turned into UTF-8 before they reach the system,
 * and open files are wrapped in handles that own one descriptor. Failures come back as false, -1,
 * null or the minimum date rather than as exceptions. The chain is a linked list from an atomic
 * top pointer down through GetLowerLevel, ending at the physical layer, which also serves when no
 * top has been set. Installing or removing a layer changes links and does not create or destroy
 * the layer.
 */
#include "HAL/PlatformFileManager.h"

#include "Misc/Paths.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// Backslashes separate folders too.
	std::string ToNative(const TCHAR* Path)
	{
		FString Normalized(Path);
		FPaths::NormalizeFilename(Normalized);
		return Normalized.ToUtf8();
	}

	FDateTime ToDateTime(const timespec& Time)
	{
		// Date ticks do not start at 1970, so the epoch's own tick count is added to the Unix
		// time; it is computed once and reused.
		static const int64 UnixEpochTicks = FDateTime::FromUnixTimestamp(0).GetTicks();
		return FDateTime(UnixEpochTicks + static_cast<int64>(Time.tv_sec) * ETimespan::TicksPerSecond + Time.tv_nsec / ETimespan::NanosecondsPerTick);
	}

	// Uses stat, not lstat, so the queries built on it describe the target of a symbolic link, and
	// a dangling link looks like a missing path.
	bool StatPath(const TCHAR* Path, struct stat& Info) { return stat(ToNative(Path).c_str(), &Info) == 0; }

	FFileStatData ToStatData(const struct stat& Info)
	{
		// Folders get size -1, in step with FileSize, which also returns -1 for them.
		const bool bIsDirectory = S_ISDIR(Info.st_mode);
		// Linux keeps no creation time in stat; the status change time stands for it.
		return FFileStatData(ToDateTime(Info.st_ctim), ToDateTime(Info.st_atim), ToDateTime(Info.st_mtim), bIsDirectory ? -1 : static_cast<int64>(Info.st_size),
							 bIsDirectory, (Info.st_mode & S_IWUSR) == 0);
	}

	// Owns the descriptor from construction until the destructor closes it. There is no buffer in
	// this class, so reads, writes and seeks act directly on the descriptor's offset.
	class FFileHandlePosix final : public IFileHandle
	{
	public:
		explicit FFileHandlePosix(int InFd) : Fd(InFd) {}
		~FFileHandlePosix() override { close(Fd); }

		int64 Tell() override { return lseek(Fd, 0, SEEK_CUR); }
		bool Seek(int64 NewPosition) override { return NewPosition >= 0 && lseek(Fd, NewPosition, SEEK_SET) != -1; }
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override
		{
			// The argument is zero or negative: in a 100-byte file, -10 lands at 90, while -101 is
			// refused because 100 - 101 is below 0. A failed Size gives -1 and is refused by the
			// same test.
			return NewPositionRelativeToEnd <= 0 && Size() + NewPositionRelativeToEnd >= 0 && lseek(Fd, NewPositionRelativeToEnd, SEEK_END) != -1;
		}
		// Succeeds only if the full count arrives. The system may deliver less per call, so the
		// loop continues until nothing is left; reaching the end of the file early returns false
		// with the offset already advanced.
		bool Read(uint8* Destination, int64 BytesToRead) override
		{
			if (BytesToRead < 0) return false;
			while (BytesToRead > 0)
			{
				const ssize_t Got = read(Fd, Destination, static_cast<size_t>(BytesToRead));
				// A signal can interrupt the call before data is transferred; that is no failure,
				// so the same request is repeated.
				if (Got < 0 && errno == EINTR) continue;
				if (Got <= 0) return false;
				Destination += Got;
				BytesToRead -= Got;
			}
			return true;
		}
		bool Write(const uint8* Source, int64 BytesToWrite) override
		{
			if (BytesToWrite < 0) return false;
			while (BytesToWrite > 0)
			{
				const ssize_t Put = write(Fd, Source, static_cast<size_t>(BytesToWrite));
				if (Put < 0 && errno == EINTR) continue;
				if (Put <= 0) return false;
				// A write may accept part of the data: if 4096 of 10000 bytes go out, the next
				// turn offers the remaining 5904 from the advanced pointer.
				Source += Put;
				BytesToWrite -= Put;
			}
			return true;
		}
		// Without bFullFlush there is nothing to do, because written bytes have already been
		// handed to the kernel; fsync asks for them to reach the storage device.
		bool Flush(const bool bFullFlush) override { return !bFullFlush || fsync(Fd) == 0; }
		bool Truncate(int64 NewSize) override { return NewSize >= 0 && ftruncate(Fd, NewSize) == 0; }
		int64 Size() override
		{
			struct stat Info{};
			return fstat(Fd, &Info) == 0 ? static_cast<int64>(Info.st_size) : -1;
		}

	private:
		int Fd;
	};

	// Names of a folder's entries with whether each is a folder (links are followed).
	bool ListDirectory(const TCHAR* Directory, std::vector<std::pair<FString, bool>>& OutEntries)
	{
		std::string Native = ToNative(Directory);
		// An empty path means the current folder, which opendir would not accept as an empty
		// string.
		DIR* Handle = opendir(Native.empty() ? "." : Native.c_str());
		if (!Handle) return false;
		while (const dirent* Entry = readdir(Handle))
		{
			const std::string Name = Entry->d_name;
			if (Name == "." || Name == "..") continue;
			// The entry type usually saves a stat call. It is not enough when the file system
			// leaves it unknown or when the entry is a link, whose target decides.
			bool bIsDirectory = Entry->d_type == DT_DIR;
			if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK)
			{
				struct stat Info{};
				const std::string Full = Native.empty() ? Name : (Native.back() == '/' ? Native + Name : Native + "/" + Name);
				bIsDirectory = stat(Full.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
			}
			OutEntries.emplace_back(FString(Directory) / FString(Name), bIsDirectory);
		}
		closedir(Handle);
		return true;
	}

	// The bottom of the chain: POSIX calls on the paths as given.
	class FPhysicalPlatformFile final : public IPlatformFile
	{
	public:
		bool Initialize(IPlatformFile* /*Inner*/, const TCHAR* /*CmdLine*/) override { return true; }
		IPlatformFile* GetLowerLevel() override { return nullptr; }
		void SetLowerLevel(IPlatformFile* /*NewLowerLevel*/) override { checkf(false, "The physical platform file is the bottom layer"); }
		const TCHAR* GetName() const override { return IPlatformFile::GetPhysicalTypeName(); }

		bool FileExists(const TCHAR* Filename) override
		{
			// Regular files alone count, so folders, pipes and devices give false.
			struct stat Info{};
			return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
		}
		int64 FileSize(const TCHAR* Filename) override
		{
			struct stat Info{};
			return (StatPath(Filename, Info) && !S_ISDIR(Info.st_mode)) ? static_cast<int64>(Info.st_size) : -1;
		}
		bool DeleteFile(const TCHAR* Filename) override { return unlink(ToNative(Filename).c_str()) == 0; }
		bool IsReadOnly(const TCHAR* Filename) override
		{
			struct stat Info{};
			// Looks at the owner's write bit alone, whoever runs the process. A missing file gives
			// false, so callers cannot take that as proof that it exists.
			return StatPath(Filename, Info) && (Info.st_mode & S_IWUSR) == 0;
		}
		bool MoveFile(const TCHAR* To, const TCHAR* From) override
		{
			if (rename(ToNative(From).c_str(), ToNative(To).c_str()) == 0) return true;
			// rename cannot cross file systems and reports EXDEV then; other errors are final. In
			// the fallback the source is removed only after the copy has succeeded, so a failed
			// copy does not lose it.
			if (errno != EXDEV) return false;
			// Across file systems: copy, then remove the source.
			if (DirectoryExists(From)) return CopyDirectoryTree(To, From, true) && DeleteDirectoryRecursively(From);
			return CopyFile(To, From) && DeleteFile(From);
		}
		bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override
		{
			struct stat Info{};
			if (!StatPath(Filename, Info)) return false;
			// Changes the owner's write bit and keeps the other permissions: 0644 becomes 0444
			// when set read-only, and 0444 becomes 0644 when cleared.
			const mode_t Mode = bNewReadOnlyValue ? (Info.st_mode & ~S_IWUSR) : (Info.st_mode | S_IWUSR);
			return chmod(ToNative(Filename).c_str(), Mode & 07777) == 0;
		}
		FDateTime GetTimeStamp(const TCHAR* Filename) override
		{
			struct stat Info{};
			return StatPath(Filename, Info) ? ToDateTime(Info.st_mtim) : FDateTime::MinValue();
		}
		void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override
		{
			const int64 Ticks = DateTime.GetTicks() - FDateTime::FromUnixTimestamp(0).GetTicks();
			timespec Times[2];
			Times[0].tv_sec = 0;
			// Leaves the access time as it is; only the modification time in the second entry is
			// changed.
			Times[0].tv_nsec = UTIME_OMIT;
			Times[1].tv_sec = static_cast<time_t>(Ticks / ETimespan::TicksPerSecond);
			Times[1].tv_nsec = static_cast<long>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
			// Division rounds toward zero, so dates before 1970 can leave a negative remainder,
			// which utimensat rejects. Half a second before the epoch gives 0 s and -500000000 ns,
			// corrected to -1 s and 500000000 ns.
			if (Times[1].tv_nsec < 0)
			{
				Times[1].tv_sec -= 1;
				Times[1].tv_nsec += 1000000000L;
			}
			utimensat(AT_FDCWD, ToNative(Filename).c_str(), Times, 0);
		}
		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override
		{
			struct stat Info{};
			return StatPath(Filename, Info) ? ToDateTime(Info.st_atim) : FDateTime::MinValue();
		}
		FString GetFilenameOnDisk(const TCHAR* Filename) override { return FString(Filename); }
		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override
		{
			struct stat Info{};
			return StatPath(FilenameOrDirectory, Info) ? ToStatData(Info) : FFileStatData();
		}

		IFileHandle* OpenRead(const TCHAR* Filename, bool /*bAllowWrite*/) override
		{
			const int Fd = open(ToNative(Filename).c_str(), O_RDONLY | O_CLOEXEC);
			if (Fd < 0) return nullptr;
			struct stat Info{};
			// POSIX lets a folder be opened for reading, so it is turned away here; the descriptor
			// must be closed by hand because no handle owns it yet.
			if (fstat(Fd, &Info) != 0 || S_ISDIR(Info.st_mode))
			{
				close(Fd);
				return nullptr;
			}
			return new FFileHandlePosix(Fd);
		}
		IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
		{
			const int Flags = O_CREAT | O_CLOEXEC | (bAllowRead ? O_RDWR : O_WRONLY) | (bAppend ? 0 : O_TRUNC);
			const int Fd = open(ToNative(Filename).c_str(), Flags, 0666);
			if (Fd < 0) return nullptr;
			// Appending is a single move to the end, not O_APPEND, so a later Seek can still
			// overwrite earlier bytes. It also makes Tell report the existing length straight
			// after opening.
			if (bAppend && lseek(Fd, 0, SEEK_END) == -1)
			{
				close(Fd);
				return nullptr;
			}
			return new FFileHandlePosix(Fd);
		}

		bool DirectoryExists(const TCHAR* Directory) override
		{
			struct stat Info{};
			return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
		}
		bool CreateDirectory(const TCHAR* Directory) override
		{
			// A folder that already exists counts as success, but a file of the same name does
			// not.
			return mkdir(ToNative(Directory).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(Directory));
		}
		bool DeleteDirectory(const TCHAR* Directory) override { return rmdir(ToNative(Directory).c_str()) == 0; }
		bool DeleteDirectoryRecursively(const TCHAR* Directory) override
		{
			// Links inside are removed, never followed.
			const std::filesystem::path Native(ToNative(Directory));
			std::error_code Error;
			// symlink_status does not follow links, so if the given path is itself a link to a
			// folder, nothing is removed.
			if (std::filesystem::is_directory(std::filesystem::symlink_status(Native, Error))) std::filesystem::remove_all(Native, Error);
			// The outcome is judged by whether the folder is still there, so a path that was
			// missing from the start also gives true.
			return !DirectoryExists(Directory);
		}

		bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
		{
			std::vector<std::pair<FString, bool>> Entries;
			// The listing is complete and closed before the first visit, so a visitor may add or
			// delete entries without disturbing the walk. False means either that the folder could
			// not be listed or that the visitor stopped early.
			if (!ListDirectory(Directory, Entries)) return false;
			for (const auto& [Path, bIsDirectory] : Entries)
				if (!Visitor.Visit(*Path, bIsDirectory)) return false;
			return true;
		}
		bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) override
		{
			std::vector<std::pair<FString, bool>> Entries;
			if (!ListDirectory(Directory, Entries)) return false;
			for (const auto& Entry : Entries)
			{
				struct stat Info{};
				if (!StatPath(*Entry.first, Info)) continue; // gone meanwhile, or a dangling link
				if (!Visitor.Visit(*Entry.first, ToStatData(Info))) return false;
			}
			return true;
		}
		using IPlatformFile::IterateDirectory;
		using IPlatformFile::IterateDirectoryStat;
	};
}

IPlatformFile& FPlatformFileManager::GetPlatformPhysical()
{
	static FPhysicalPlatformFile* Physical = new FPhysicalPlatformFile; // lives until exit, after every static
	return *Physical;
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager* Instance = new FPlatformFileManager;
	return *Instance;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	// Read once into a local, so the null test and the use see the same pointer even if another
	// thread replaces the top in between.
	IPlatformFile* Top = TopmostPlatformFile.load();
	return Top ? *Top : GetPlatformPhysical();
}

void FPlatformFileManager::SetPlatformFile(IPlatformFile& NewTopmostPlatformFile)
{
	// Only the address is kept: the layer must outlive its time in the chain, and its link to the
	// layer below has to be set separately.
	TopmostPlatformFile.store(&NewTopmostPlatformFile);
}

IPlatformFile* FPlatformFileManager::FindPlatformFile(const TCHAR* Name)
{
	// Searches from the top down and ignores case, so if two layers share a name the upper one is
	// returned.
	for (IPlatformFile* Layer = &GetPlatformFile(); Layer; Layer = Layer->GetLowerLevel())
		if (FCString::Stricmp(Layer->GetName(), Name) == 0) return Layer;
	return nullptr;
}

void FPlatformFileManager::RemovePlatformFile(IPlatformFile* PlatformFileToRemove)
{
	// The physical layer must stay as the end of the chain. Null is refused too, since it would
	// match the physical layer's null lower level in the loop below and reach its failing
	// SetLowerLevel.
	if (!PlatformFileToRemove || PlatformFileToRemove == &GetPlatformPhysical()) return;
	IPlatformFile* Top = &GetPlatformFile();
	if (Top == PlatformFileToRemove)
	{
		IPlatformFile* Lower = PlatformFileToRemove->GetLowerLevel();
		TopmostPlatformFile.store(Lower ? Lower : &GetPlatformPhysical());
		return;
	}
	for (IPlatformFile* Layer = Top; Layer; Layer = Layer->GetLowerLevel())
	{
		if (Layer->GetLowerLevel() == PlatformFileToRemove)
		{
			// Joins the neighbours around the removed layer: in A, B, physical, removing B makes A
			// point to physical. A layer that is not in the chain matches nothing and leaves it
			// unchanged.
			Layer->SetLowerLevel(PlatformFileToRemove->GetLowerLevel());
			return;
		}
	}
}
