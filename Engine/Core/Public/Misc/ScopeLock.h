#pragma once

#include "HAL/CriticalSection.h"
#include "Misc/AssertionMacros.h"

// Holds a critical section for the scope; Unlock() releases it early.
class FScopeLock
{
public:
	explicit FScopeLock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject)
	{
		check(SynchObject);
		SynchObject->Lock();
	}
	~FScopeLock() { Unlock(); }
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;

	void Unlock()
	{
		if (SynchObject)
		{
			SynchObject->Unlock();
			SynchObject = nullptr;
		}
	}

private:
	FCriticalSection* SynchObject;
};

// Releases a held critical section for the scope and takes it back after.
class FScopeUnlock
{
public:
	explicit FScopeUnlock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject)
	{
		if (SynchObject) SynchObject->Unlock();
	}
	~FScopeUnlock()
	{
		if (SynchObject) SynchObject->Lock();
	}
	FScopeUnlock(const FScopeUnlock&) = delete;
	FScopeUnlock& operator=(const FScopeUnlock&) = delete;

private:
	FCriticalSection* SynchObject;
};

#include "Misc/ScopeRWLock.h"
