#pragma once

#include "UObject/Object.h"

// Visits the object references of a referencer during garbage collection.
// A reference to an object that is pending kill is cleared.
class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;
	virtual void AddReferencedObject(UObject*& Object, const UObject* Referencer = nullptr) = 0;

	template <typename T>
	void AddReferencedObject(T*& Object, const UObject* Referencer = nullptr)
	{
		UObject* AsObject = Object;
		AddReferencedObject(AsObject, Referencer);
		Object = static_cast<T*>(AsObject);
	}
	template <typename T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* Referencer = nullptr)
	{
		for (T*& Object : Objects) AddReferencedObject(Object, Referencer);
	}
	template <typename T>
	void AddReferencedObjects(TSet<T*>& Objects, const UObject* Referencer = nullptr)
	{
		for (T* Object : Objects)
		{
			UObject* AsObject = Object;
			AddReferencedObject(AsObject, Referencer);
		}
	}
};

// A native owner of object references outside the object system (worlds,
// managers). While it exists, what it reports stays alive.
class FGCObject
{
public:
	FGCObject();
	virtual ~FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) = default;
	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const { return FString(TEXT("FGCObject")); }
};
