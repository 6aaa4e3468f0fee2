#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "HAL/PlatformFileManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace QLXTest
{
	// Longest a test waits for something that should happen.
	constexpr double WaitSeconds = 20.0;

	inline void PumpGameThread() { FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread); }

	// Runs game-thread tasks until Pred holds; false after WaitSeconds.
	inline bool PumpUntil(const std::function<bool()>& Pred)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WaitSeconds);
		for (;;)
		{
			PumpGameThread();
			if (Pred()) return true;
			if (std::chrono::steady_clock::now() > Deadline) return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	inline std::string Bytes(std::initializer_list<int> Values)
	{
		std::string Out;
		for (int V : Values) Out.push_back(static_cast<char>(V));
		return Out;
	}

	// A file layer over the chain for its lifetime. Writes opened on a path
	// that contains HoldMarker wait until Release() (or WaitSeconds);
	// writes to a path containing FailMarker accept no bytes, as on a full disk.
	class FGatedPlatformFile final : public FForwardingPlatformFile
	{
	public:
		FGatedPlatformFile()
		{
			Initialize(&FPlatformFileManager::Get().GetPlatformFile(), TEXT(""));
			FPlatformFileManager::Get().SetPlatformFile(*this);
		}
		~FGatedPlatformFile() override
		{
			Release();
			FPlatformFileManager::Get().RemovePlatformFile(this);
		}

		const TCHAR* GetName() const override { return TEXT("GatedFile"); }

		IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
		{
			const FString Name(Filename);
			if (!HoldMarker.IsEmpty() && Name.Contains(HoldMarker))
			{
				std::unique_lock Lock(Mutex);
				++Held;
				Changed.notify_all();
				Changed.wait_for(Lock, std::chrono::duration<double>(WaitSeconds), [this] { return bReleased; });
			}
			IFileHandle* Inner = LowerLevel->OpenWrite(Filename, bAppend, bAllowRead);
			if (Inner && !FailMarker.IsEmpty() && Name.Contains(FailMarker)) return new FFailingHandle(Inner);
			return Inner;
		}

		// Waits until Count writes are being held; false after WaitSeconds.
		bool WaitUntilHeld(int32 Count)
		{
			std::unique_lock Lock(Mutex);
			return Changed.wait_for(Lock, std::chrono::duration<double>(WaitSeconds), [&] { return Held >= Count; });
		}

		void Release()
		{
			std::lock_guard Lock(Mutex);
			bReleased = true;
			Changed.notify_all();
		}

		FString HoldMarker;
		FString FailMarker;

	private:
		class FFailingHandle final : public IFileHandle
		{
		public:
			explicit FFailingHandle(IFileHandle* InInner) : Inner(InInner) {}
			~FFailingHandle() override { delete Inner; }
			int64 Tell() override { return Inner->Tell(); }
			bool Seek(int64 NewPosition) override { return Inner->Seek(NewPosition); }
			bool SeekFromEnd(int64 NewPositionRelativeToEnd) override { return Inner->SeekFromEnd(NewPositionRelativeToEnd); }
			bool Read(uint8* Destination, int64 BytesToRead) override { return Inner->Read(Destination, BytesToRead); }
			bool Write(const uint8*, int64) override { return false; }
			bool Flush(const bool bFullFlush) override { return Inner->Flush(bFullFlush); }
			bool Truncate(int64 NewSize) override { return Inner->Truncate(NewSize); }
			int64 Size() override { return Inner->Size(); }

		private:
			IFileHandle* Inner;
		};

		std::mutex Mutex;
		std::condition_variable Changed;
		int32 Held = 0;
		bool bReleased = false;
	};
}
