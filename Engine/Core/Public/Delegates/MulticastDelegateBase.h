#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateBase.h"

#include <type_traits>
#include <utility>
#include <vector>

template <typename DelegateSignature>
class TMulticastDelegate;

// A list of void delegates called together. Broadcast calls the handlers
// present when it began, last added first (as the engine does); a handler
// may add or remove handlers meanwhile: added ones wait for the next
// broadcast, removed ones are skipped. Handlers whose weak target has gone
// are skipped and dropped. Broadcasting allocates nothing. Not thread-safe.
template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other) { CopyLiveEntries(Other); }
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			Clear();
			CopyLiveEntries(Other);
		}
		return *this;
	}
	TMulticastDelegate(TMulticastDelegate&&) = default;
	TMulticastDelegate& operator=(TMulticastDelegate&&) = default;

	// An unbound delegate is not added and yields an invalid handle.
	FDelegateHandle Add(const FDelegate& InNewDelegate) { return Add(FDelegate(InNewDelegate)); }
	FDelegateHandle Add(FDelegate&& InNewDelegate)
	{
		if (!InNewDelegate.IsBound())
		{
			return FDelegateHandle();
		}
		if (LockCount == 0)
		{
			Compact();
		}
		const FDelegateHandle Handle = InNewDelegate.GetHandle();
		Entries.push_back(FEntry{std::move(InNewDelegate), false});
		return Handle;
	}

	template <typename... ArgTypes>
	FDelegateHandle AddStatic(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateStatic(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateLambda(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddWeakLambda(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateWeakLambda(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddRaw(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateRaw(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddThreadSafeSP(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(std::forward<ArgTypes>(Args)...));
	}
	template <typename... ArgTypes>
	FDelegateHandle AddUObject(ArgTypes&&... Args)
	{
		return Add(FDelegate::CreateUObject(std::forward<ArgTypes>(Args)...));
	}

	// True if a handler with that handle was removed.
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (SIZE_T Index = 0; Index < Entries.size(); ++Index)
		{
			FEntry& Entry = Entries[Index];
			if (!Entry.bRemoved && Entry.Delegate.GetHandle() == Handle)
			{
				RemoveAt(Index);
				return true;
			}
		}
		return false;
	}

	// Removes every handler bound to InUserObject; returns how many.
	int32 RemoveAll(const void* InUserObject)
	{
		int32 Removed = 0;
		for (SIZE_T Index = Entries.size(); Index-- > 0;)
		{
			FEntry& Entry = Entries[Index];
			if (!Entry.bRemoved && Entry.Delegate.IsBoundToObject(InUserObject))
			{
				RemoveAt(Index);
				++Removed;
			}
		}
		return Removed;
	}

	void Clear()
	{
		if (LockCount > 0)
		{
			for (FEntry& Entry : Entries)
			{
				Entry.bRemoved = true;
			}
			bNeedsCompaction = true;
		}
		else
		{
			Entries.clear();
		}
	}

	bool IsBound() const
	{
		for (const FEntry& Entry : Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* InUserObject) const
	{
		for (const FEntry& Entry : Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBoundToObject(InUserObject))
			{
				return true;
			}
		}
		return false;
	}

	void Broadcast(ParamTypes... Params) const
	{
		++LockCount;
		for (SIZE_T Index = Entries.size(); Index-- > 0;)
		{
			// Re-read each time: a handler may grow (and so move) the list.
			const FEntry& Entry = Entries[Index];
			if (Entry.bRemoved)
			{
				continue;
			}
			const auto* Instance = Entry.Delegate.GetInstance();
			if (!Instance->ExecuteIfSafe(Params...))
			{
				bNeedsCompaction = true;
			}
		}
		if (--LockCount == 0 && bNeedsCompaction)
		{
			Compact();
		}
	}

private:
	struct FEntry
	{
		FDelegate Delegate;
		bool bRemoved;
	};

	void RemoveAt(SIZE_T Index)
	{
		if (LockCount > 0)
		{
			Entries[Index].bRemoved = true;
			bNeedsCompaction = true;
		}
		else
		{
			Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(Index));
		}
	}

	// Drops removed handlers and handlers whose target has gone.
	void Compact() const
	{
		std::erase_if(Entries, [](const FEntry& Entry) { return Entry.bRemoved || !Entry.Delegate.IsBound(); });
		bNeedsCompaction = false;
	}

	void CopyLiveEntries(const TMulticastDelegate& Other)
	{
		for (const FEntry& Entry : Other.Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBound())
			{
				Entries.push_back(FEntry{Entry.Delegate, false});
			}
		}
	}

	mutable std::vector<FEntry> Entries;
	mutable int32 LockCount = 0;
	mutable bool bNeedsCompaction = false;
};

template <typename RetType, typename... ParamTypes>
using TBaseMulticastDelegate = TMulticastDelegate<RetType(ParamTypes...)>;
