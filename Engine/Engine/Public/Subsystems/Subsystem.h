#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class FSubsystemCollectionBase;

// An object that lives as long as its owner (the engine, a game instance, a
// local player): the owner's collection creates one of every non-abstract
// class derived from the collection's base class when the owner starts, and
// deinitialises them when it stops.
class USubsystem : public UObject
{
	DECLARE_CLASS_BODY(USubsystem, UObject)
public:
	USubsystem() = default;

	// Asked of the class default object before an instance is made for Outer.
	virtual bool ShouldCreateSubsystem(UObject* Outer) const
	{
		(void)Outer;
		return true;
	}
	virtual void Initialize(FSubsystemCollectionBase& Collection) { (void)Collection; }
	virtual void Deinitialize() {}

private:
	friend class FSubsystemCollectionBase;
	FSubsystemCollectionBase* InternalOwningSubsystem = nullptr;
};
