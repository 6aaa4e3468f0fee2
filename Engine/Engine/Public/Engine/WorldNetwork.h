#pragma once

#include "CoreMinimal.h"

class UFunction;
class UObject;
class FReferenceCollector;

// What a world knows of one of its network drivers. The world calls into the
// network only through this; a driver registers itself under its name
// (NAME_GameNetDriver for the game's; a replay recorder beside it later).
class IWorldNetDriver
{
public:
	virtual ~IWorldNetDriver() = default;
	// The driver as an object (kept alive by the world).
	virtual UObject* GetDriverObject() = 0;
	// Sends a remote call of Object whose callspace said remote; false when
	// this driver does not carry calls (only the game driver does).
	virtual bool SendRemoteCall(UObject* Object, UFunction* Function, void* Parms) = 0;
	// The world is going: close every connection, leave the world.
	virtual void ShutdownForWorld() = 0;
	// The address and port the driver listens on (a server driver); false otherwise.
	virtual bool GetLocalAddress(FString& OutHost, int32& OutPort) const = 0;
};

// The named drivers of one world. Order is the order they were added.
// Invariant: at most one driver per name; entries are removed by the driver
// itself when it leaves the world.
class FWorldNetDrivers
{
public:
	// False (nothing added) when the name is taken.
	bool Add(FName Name, IWorldNetDriver* Driver);
	void Remove(IWorldNetDriver* Driver);
	IWorldNetDriver* Find(FName Name) const;
	// The driver that carries remote calls (the game driver), or null.
	IWorldNetDriver* GetGameDriver() const { return Find(GameDriverName()); }
	int32 Num() const { return Entries.Num(); }
	IWorldNetDriver* Get(int32 Index) const { return Entries[Index].Driver; }
	FName GetName(int32 Index) const { return Entries[Index].Name; }
	void AddReferencedObjects(FReferenceCollector& Collector);

	static FName GameDriverName();

private:
	struct FEntry
	{
		FName Name;
		IWorldNetDriver* Driver = nullptr;
		UObject* Object = nullptr;
	};
	TArray<FEntry> Entries;
};
