/*
 * Pairs an object with the address of one of its native interfaces, and the typed template looks
 * that address up whenever an object is assigned. The object decides null state and equality; the
 * interface pointer only follows it.
 */
#pragma once

#include "UObject/Object.h"

// An object together with its native interface pointer.
class FScriptInterface
{
public:
	FScriptInterface() = default;
	FScriptInterface(UObject* InObject, void* InInterface) : ObjectPointer(InObject), InterfacePointer(InInterface) {}
	UObject* GetObject() const { return ObjectPointer; }
	UObject*& GetObjectRef() { return ObjectPointer; }
	// Checks the object because GetObjectRef lets callers null it without touching
	// InterfacePointer.
	void* GetInterface() const { return ObjectPointer ? InterfacePointer : nullptr; }
	// A new non-null object keeps the previous interface pointer, so SetInterface must follow, as
	// the typed assignment does.
	void SetObject(UObject* InObject)
	{
		ObjectPointer = InObject;
		if (!InObject) InterfacePointer = nullptr;
	}
	void SetInterface(void* InInterface) { InterfacePointer = InInterface; }
	// Tells only that an object is held; the interface pointer may still be null.
	explicit operator bool() const { return ObjectPointer != nullptr; }
	bool operator==(const FScriptInterface& Other) const { return ObjectPointer == Other.ObjectPointer; }
	bool operator!=(const FScriptInterface& Other) const { return !(*this == Other); }

private:
	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

template <typename InterfaceType>
class TScriptInterface : public FScriptInterface
{
public:
	TScriptInterface() = default;
	TScriptInterface(std::nullptr_t) {}
	template <typename U>
	TScriptInterface(U* Object)
	{
		*this = Object;
	}
	template <typename U>
	TScriptInterface& operator=(U* Object)
	{
		UObject* AsObject = static_cast<UObject*>(Object);
		SetObject(AsObject);
		// The address is asked of the object because an interface base need not lie at the
		// object's own address.
		SetInterface(AsObject ? AsObject->GetInterfaceAddress(InterfaceType::UClassType::StaticClass()) : nullptr);
		return *this;
	}
	InterfaceType* operator->() const { return static_cast<InterfaceType*>(GetInterface()); }
	InterfaceType& operator*() const { return *static_cast<InterfaceType*>(GetInterface()); }
};
