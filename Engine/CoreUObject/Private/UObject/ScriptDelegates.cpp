/*
 * Holds the run-time side of script delegates, plus log helpers for refused calls. A delegate
 * stores an object and a function name, and looks the function up again for each call, so a
 * binding whose object is gone or lacks the function does nothing. The multicast form keeps a list
 * of such delegates, drops dead entries when it is added to or broadcast, and passes the same
 * parameter block to each listener.
 */
#include "ObjectSystem.h"

namespace QLX
{
	void LogInterfaceRefused(const UObject* Object, const UClass* InterfaceClass, FName FunctionName)
	{
		UE_LOG(LogUObject, Error, TEXT("%s refused: %s does not implement %s"), *FunctionName.ToString(), Object ? *Object->GetName() : TEXT("None"),
			   InterfaceClass ? *InterfaceClass->GetName() : TEXT("None"));
	}

	void LogInterfaceEventCalledDirectly(const UClass* InterfaceClass, const TCHAR* FunctionName)
	{
		UE_LOG(LogUObject, Error, TEXT("Do not directly call Event functions in Interfaces. Call Execute_%s instead (%s)."), FunctionName,
			   InterfaceClass ? *InterfaceClass->GetName() : TEXT("None"));
	}

	void LogSignatureMismatch(const UObject* Object, const UFunction* Function)
	{
		UE_LOG(LogUObject, Warning, TEXT("Call of %s on %s skipped: the arguments do not match its parameters"), *Function->GetName(),
			   Object ? *Object->GetName() : TEXT("None"));
	}
}

UFunction* FScriptDelegate::GetBoundFunction() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() ? Target->FindFunction(FunctionName) : nullptr;
}

bool FScriptDelegate::IsBound() const { return GetBoundFunction() != nullptr; }

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	// GetBoundFunction returns a function only when the object resolved, so the second Get relies
	// on the check just made.
	if (UFunction* Function = GetBoundFunction()) Object.Get()->ProcessEvent(Function, Parameters);
}

FString FScriptDelegate::ToString() const
{
	UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone()) return FString(TEXT("None"));
	return Target->GetPathName() + TEXT(".") + FunctionName.ToString();
}

bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& D : InvocationList)
		if (D.IsBound()) return true;
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& D : InvocationList)
		if (D.GetFunctionName() == InFunctionName && D.IsBoundToObject(InObject)) return true;
	return false;
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	// Clearing dead entries first keeps the list from growing with listeners that went away
	// without unbinding.
	Compact();
	InvocationList.Add(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
	Compact();
	if (!InvocationList.Contains(Delegate)) InvocationList.Add(Delegate);
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// Walking backwards keeps the indices still to be visited valid after a removal. Every
	// matching entry goes, not just the first.
	for (int32 i = InvocationList.Num() - 1; i >= 0; --i)
	{
		const FScriptDelegate& D = InvocationList[i];
		if (D.GetFunctionName() == InFunctionName && D.IsBoundToObject(InObject)) InvocationList.RemoveAt(i);
	}
}

void FMulticastScriptDelegate::RemoveAll(const void* InObject)
{
	for (int32 i = InvocationList.Num() - 1; i >= 0; --i)
		if (InvocationList[i].IsBoundToObject(InObject)) InvocationList.RemoveAt(i);
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Result;
	for (const FScriptDelegate& D : InvocationList)
		if (UObject* O = D.GetUObject()) Result.Add(O);
	return Result;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// Listeners may add or remove bindings while they run, so the loop goes over a copy. One added
	// during the broadcast is first called next time; one removed during it is still called this
	// time if its binding resolves.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	for (const FScriptDelegate& D : Snapshot) D.ProcessDelegate(Parameters);
	Compact();
}

// Const because broadcasting is const too, yet it does shrink the list.
void FMulticastScriptDelegate::Compact() const
{
	for (int32 i = InvocationList.Num() - 1; i >= 0; --i)
		if (InvocationList[i].IsCompactable()) InvocationList.RemoveAt(i);
}
