#pragma once

#include "Subsystems/Subsystem.h"

// The subsystems of one owner. The owner reports them to the garbage
// collector through AddReferencedObjects.
class FSubsystemCollectionBase
{
public:
	FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
	FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;
	virtual ~FSubsystemCollectionBase() = default;

	bool HasInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	// Creates and initialises every subsystem for NewOuter, in class registration order.
	void Initialize(UObject* NewOuter);
	// Deinitialises them, the last created first, and forgets them.
	void Deinitialize();

	// From a subsystem's Initialize: makes sure SubsystemClass is initialised first.
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <class TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	void AddReferencedObjects(FReferenceCollector& Collector, const UObject* Referencer = nullptr);

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}
	// The subsystem of exactly that class, else the first of a derived class.
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	TArray<USubsystem*> GetSubsystemArrayInternal(UClass* SubsystemClass) const;

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	TMap<UClass*, USubsystem*> SubsystemMap;
	UClass* BaseType = nullptr;
	UObject* Outer = nullptr;
	bool bPopulating = false;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass.Get()));
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		TArray<TSubsystemClass*> Result;
		for (USubsystem* Subsystem : GetSubsystemArrayInternal(SubsystemClass.Get())) Result.Add(static_cast<TSubsystemClass*>(Subsystem));
		return Result;
	}
};
