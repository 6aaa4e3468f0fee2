/*
 * Calls reflected functions with typed C++ arguments, and builds on that the interface callers and
 * the dynamic delegates, which store an object and a function name instead of a code pointer. The
 * typed calls all meet in CallFunction: it checks the types with MatchesSignature, copies the
 * arguments into a parameter block, runs ProcessEvent, then copies out values and the result back.
 * The function is looked up by name when a call is made, so a missing function shows at the call
 * and not at binding. The macros at the end declare named delegate types, each of which needs
 * IMPLEMENT_QLX_DELEGATE in a source file for its signature, and turn the text of a member pointer
 * into a function name.
 */
#pragma once

#include "UObject/Stack.h"
#include "UObject/WeakObjectPtr.h"

#include <cstring>

namespace QLX
{
	// Whether Function's parameters (without the return value) are exactly Args,
	// and its return value R.
	template <typename R, typename... Args>
	bool MatchesSignature(const UFunction* Function)
	{
		// The trailing nullptr keeps the array legal when Args is empty, since C++ has no
		// zero-length arrays. It is never compared, because the Index test below stops first.
		const void* Expected[] = {QLXCppTypeId<std::remove_cvref_t<Args>>()..., nullptr};
		int32 Index = 0;
		// A void R starts as matched and a return property then rejects the function. Any other R
		// starts as unmatched, so a function without a return property fails too.
		bool bReturnMatched = std::is_void_v<R>;
		for (FProperty* P : Function->GetOwnProperties())
		{
			if (!P->HasAnyPropertyFlags(CPF_Parm)) continue;
			if (P->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				if constexpr (!std::is_void_v<R>) bReturnMatched = P->IsCppType<std::remove_cvref_t<R>>();
				else return false;
				continue;
			}
			// Type ids must be identical once const and references are stripped; nothing is
			// converted, so an int32 argument does not fit a float parameter. The count is tested
			// first so that Expected is not read past the last real argument.
			if (Index >= static_cast<int32>(sizeof...(Args)) || P->GetCppTypeId() != Expected[Index]) return false;
			++Index;
		}
		// Catches functions with too few parameters. For Args of int32 and float against a
		// function taking one int32, the loop ends with Index 1, and 1 == 2 fails.
		return bReturnMatched && Index == static_cast<int32>(sizeof...(Args));
	}

	// CallFunction returns before reaching this for a null object or function, so both pointers
	// are set here and null input fails without a log entry.
	void LogSignatureMismatch(const UObject* Object, const UFunction* Function);

	// Calls Function on Object by name through ProcessEvent, with a parameter
	// block laid out from its reflected parameters. Non-const reference
	// arguments receive the out values. False when the types do not match.
	template <typename R, typename... Args>
	bool CallFunction(UObject* Object, UFunction* Function, std::conditional_t<std::is_void_v<R>, void*, R*> OutResult, Args&&... InArgs)
	{
		if (!Object || !Function) return false;
		// The rest of the function relies on this check: it makes the unchecked casts below valid
		// and guarantees that the parameters fit into ParamProps.
		if (!MatchesSignature<R, Args...>(Function))
		{
			LogSignatureMismatch(Object, Function);
			return false;
		}
		alignas(16) uint8 Small[256];
		// A function without parameters or result may report size 0; raising it to 1 still gives
		// ProcessEvent a real block.
		const int32 Size = Function->GetPropertiesSize() > 0 ? Function->GetPropertiesSize() : 1;
		// Blocks up to 256 bytes live on the stack, and one of 257 bytes goes to the heap. Both
		// are aligned to 16, and the heap case must be freed with the same alignment argument.
		uint8* Parms = Size <= static_cast<int32>(sizeof(Small)) ? Small : static_cast<uint8*>(::operator new(static_cast<size_t>(Size), std::align_val_t(16)));
		// The arguments are stored by assignment, not construction, so the block has to hold
		// initialized values before the first one is copied in.
		Function->InitializeParms(Parms);
		// One slot more than needed, so that the array exists even for a call without arguments.
		[[maybe_unused]] FProperty* ParamProps[sizeof...(Args) + 1] = {};
		FProperty* ReturnProp = nullptr;
		int32 NumParams = 0;
		for (FProperty* P : Function->GetOwnProperties())
		{
			if (!P->HasAnyPropertyFlags(CPF_Parm)) continue;
			if (P->HasAnyPropertyFlags(CPF_ReturnParm)) ReturnProp = P;
			else ParamProps[NumParams++] = P;
		}
		// The comma fold below runs left to right, so Index pairs each argument with the parameter
		// declared at the same position.
		int32 Index = 0;
		((*static_cast<std::remove_cvref_t<Args>*>(ParamProps[Index]->ContainerPtrToValuePtr(Parms)) = InArgs, ++Index), ...);
		Object->ProcessEvent(Function, Parms);
		// The second walk over the same arguments starts again at the first parameter.
		Index = 0;
		(
			[&] {
				// Args is deduced as a reference for an lvalue, so named non-const variables get
				// the parameter's value after the call. Const arguments and temporaries are
				// skipped, but Index still advances to keep the later ones paired.
				if constexpr (std::is_lvalue_reference_v<Args> && !std::is_const_v<std::remove_reference_t<Args>>)
					InArgs = *static_cast<std::remove_cvref_t<Args>*>(ParamProps[Index]->ContainerPtrToValuePtr(Parms));
				++Index;
			}(),
			...);
		if constexpr (!std::is_void_v<R>)
		{
			// A null OutResult discards the return value. The copy must happen before
			// DestroyParms, which ends the life of the value in the block.
			if (OutResult && ReturnProp) *OutResult = *static_cast<R*>(ReturnProp->ContainerPtrToValuePtr(Parms));
		}
		Function->DestroyParms(Parms);
		if (Parms != Small) ::operator delete(Parms, std::align_val_t(16));
		return true;
	}

	// Calls a function by name; false when the object has no such function or the types differ.
	template <typename R, typename... Args>
	bool CallFunctionByName(UObject* Object, FName FunctionName, std::conditional_t<std::is_void_v<R>, void*, R*> OutResult, Args&&... InArgs)
	{
		// A null object and an unknown name both end as a null Function, so the caller gets false
		// in either case and no call is made.
		UFunction* Function = Object ? Object->FindFunction(FunctionName) : nullptr;
		return Function && CallFunction<R>(Object, Function, OutResult, Forward<Args>(InArgs)...);
	}
}

namespace QLX
{
	// Object may be null: ExecuteInterface reports null objects through here as well as objects of
	// the wrong class.
	void LogInterfaceRefused(const UObject* Object, const UClass* InterfaceClass, FName FunctionName);
	void LogInterfaceEventCalledDirectly(const UClass* InterfaceClass, const TCHAR* FunctionName);

	// Every failure of an interface event logs an error and answers the default.

	// The Execute_ caller of an interface function: runs the object's own
	// registration of the function (an override) or the interface's, and
	// refuses a null object or one whose class does not implement the interface.
	template <typename R, typename... Args>
	R ExecuteInterface(UObject* Object, UClass* InterfaceClass, FName FunctionName, Args&&... InArgs)
	{
		// The null test must come first, as Implements is called on the object itself.
		if (!Object || !Object->Implements(InterfaceClass))
		{
			LogInterfaceRefused(Object, InterfaceClass, FunctionName);
			if constexpr (!std::is_void_v<R>) return R{};
			else return;
		}
		if constexpr (std::is_void_v<R>)
		{
			CallFunctionByName<void>(Object, FunctionName, nullptr, Forward<Args>(InArgs)...);
		}
		else
		{
			// Value-initialized so that a call that fails, for example on a type mismatch, still
			// returns R{} and not an indeterminate value.
			R Result{};
			CallFunctionByName<R>(Object, FunctionName, &Result, Forward<Args>(InArgs)...);
			return Result;
		}
	}

	// The native stub of an interface event, which is raised only through its Execute_ caller.
	template <typename R>
	R InterfaceEventCalledDirectly(const UClass* InterfaceClass, const TCHAR* FunctionName)
	{
		LogInterfaceEventCalledDirectly(InterfaceClass, FunctionName);
		if constexpr (!std::is_void_v<R>) return R{};
	}

	namespace Private
	{
		// Accepts any number of arguments by const reference and does nothing, so passing
		// parameters to it counts as using them without copying them.
		template <typename... Args>
		void IgnoreArguments(const Args&...)
		{
		}
	}
}

// A dynamic delegate: an object held weakly and the name of its function.
class FScriptDelegate
{
public:
	FScriptDelegate() = default;
	// Replaces any earlier binding and checks nothing: a name the object does not have is accepted
	// here and only shows when the function is looked up.
	void BindUFunction(UObject* InObject, const FName& InFunctionName)
	{
		Object = InObject;
		FunctionName = InFunctionName;
	}
	// Bound while the object lives and has the function.
	bool IsBound() const;
	// The null test keeps an unbound delegate from matching a null InObject. The pointer is
	// compared as an address only and is never dereferenced.
	bool IsBoundToObject(const void* InObject) const { return InObject && Object.Get(true) == InObject; }
	bool IsBoundToObjectEvenIfUnreachable(const void* InObject) const { return IsBoundToObject(InObject); }
	// True when the entry can never be called again: it has no name or its object is gone. A live
	// object that merely lacks the function does not count.
	bool IsCompactable() const { return FunctionName.IsNone() || !Object.Get(); }
	UObject* GetUObject() const { return Object.Get(); }
	UObject* GetUObjectEvenIfUnreachable() const { return Object.Get(true); }
	FName GetFunctionName() const { return FunctionName; }
	void Unbind()
	{
		Object.Reset();
		FunctionName = FName();
	}
	void Clear() { Unbind(); }
	// Calls the bound function with a ready parameter block; does nothing when unbound.
	void ProcessDelegate(void* Parameters) const;
	FString ToString() const;
	// Two delegates are equal when object and name both match, which is what lets a multicast list
	// find and remove an entry by value.
	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

protected:
	// The callers in this header treat a null result as unbound.
	UFunction* GetBoundFunction() const;

	FWeakObjectPtr Object;
	FName FunctionName;
};

// An ordered list of delegates. Entries hold their objects weakly, so some may be dead; they stay
// in the list until it is compacted.
class FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const FScriptDelegate& Delegate) const { return InvocationList.Contains(Delegate); }
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	void Add(const FScriptDelegate& Delegate);
	void AddUnique(const FScriptDelegate& Delegate);
	void Remove(const FScriptDelegate& Delegate) { InvocationList.Remove(Delegate); }
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const void* InObject);
	void Clear() { InvocationList.Empty(); }
	// Counts stored entries, including those whose object has died since the last compaction.
	int32 Num() const { return InvocationList.Num(); }
	TArray<UObject*> GetAllObjects() const;
	// Calls every bound function present when the broadcast began, in order.
	void ProcessMulticastDelegate(void* Parameters) const;
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }
	bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

protected:
	void Compact() const;
	// Mutable because Broadcast is const yet drops dead entries through Compact when it finishes.
	mutable TArray<FScriptDelegate> InvocationList;
};

// Only declared: the specialization below accepts function types such as void(int32), and any
// other argument leaves the type incomplete.
template <typename Signature>
class TDynamicDelegate;

template <typename R, typename... Args>
class TDynamicDelegate<R(Args...)> : public FScriptDelegate
{
public:
	// The delegate must be bound. Use ExecuteIfBound for a void delegate that may not be.
	R Execute(Args... InArgs) const
	{
		UFunction* Function = GetBoundFunction();
		checkf(Function, "Execute on an unbound dynamic delegate");
		if constexpr (std::is_void_v<R>)
		{
			QLX::CallFunction<void>(GetUObject(), Function, nullptr, InArgs...);
		}
		else
		{
			// Remains R{} if CallFunction refuses the function because its types differ.
			R Result{};
			QLX::CallFunction<R>(GetUObject(), Function, &Result, InArgs...);
			return Result;
		}
	}
	// Limited to void delegates, since the bool is the only answer and a result would be lost. It
	// is false when nothing is bound and also when the signature does not match.
	bool ExecuteIfBound(Args... InArgs) const
		requires std::is_void_v<R>
	{
		UFunction* Function = GetBoundFunction();
		return Function && QLX::CallFunction<void>(GetUObject(), Function, nullptr, InArgs...);
	}
};

template <typename Signature>
class TDynamicMulticastDelegate;

template <typename... Args>
class TDynamicMulticastDelegate<void(Args...)> : public FMulticastScriptDelegate
{
public:
	void Broadcast(Args... InArgs) const
	{
		// Listeners may add or remove entries while running, which would disturb a loop over
		// InvocationList itself. With A, B and C bound, C is still called if A removes it, and a D
		// added by A waits for the next broadcast.
		const TArray<FScriptDelegate> Snapshot = InvocationList;
		for (const FScriptDelegate& D : Snapshot)
		{
			// Resolved just before each call, because an earlier listener may have destroyed this
			// one's object. A listener whose types differ is logged by CallFunction and the loop
			// goes on.
			UObject* Target = D.GetUObject();
			UFunction* Function = Target ? Target->FindFunction(D.GetFunctionName()) : nullptr;
			if (Function) QLX::CallFunction<void>(Target, Function, nullptr, InArgs...);
		}
		// Runs after the loop and on the live list, not the snapshot, so objects that died during
		// the broadcast are covered too.
		Compact();
	}
	void AddDynamicInternal(UObject* InObject, FName InFunctionName)
	{
		FScriptDelegate D;
		D.BindUFunction(InObject, InFunctionName);
		Add(D);
	}
	void AddUniqueDynamicInternal(UObject* InObject, FName InFunctionName)
	{
		FScriptDelegate D;
		D.BindUFunction(InObject, InFunctionName);
		AddUnique(D);
	}
	void RemoveDynamicInternal(UObject* InObject, FName InFunctionName) { Remove(InObject, InFunctionName); }
	bool IsAlreadyBoundInternal(UObject* InObject, FName InFunctionName) const { return Contains(InObject, InFunctionName); }
};

namespace QLX::Private
{
	UFunction* MakeDelegateSignature(const TCHAR* PackageName, const TCHAR* DelegateName, bool bMulticast,
									 const TArray<FProperty*>& Params);
}

// GetSignature is only declared here; its body comes from IMPLEMENT_QLX_DELEGATE, and using it
// without that fails at link time.
#define QLX_DYNAMIC_DELEGATE_BODY(Name)                                   	static UFunction* GetSignature();                                     	static constexpr const TCHAR* StaticDelegateName() { return TEXT(#Name); }

// The leading entry keeps ParamNames from being empty when a delegate has no parameters, so the
// name of parameter i is at index i + 1. A single parameter named Damage gives two entries, with
// "Damage" at index 1.
#define QLX_DECLARE_DYNAMIC_DELEGATE(Name, Sig, ...)                            	struct Name : public TDynamicDelegate<Sig>                                  	{                                                                           		QLX_DYNAMIC_DELEGATE_BODY(Name)                                         		static constexpr const TCHAR* ParamNames[] = {TEXT(""), ##__VA_ARGS__}; 	};
#define QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, Sig, ...)                  	struct Name : public TDynamicMulticastDelegate<Sig>                         	{                                                                           		QLX_DYNAMIC_DELEGATE_BODY(Name)                                         		static constexpr const TCHAR* ParamNames[] = {TEXT(""), ##__VA_ARGS__}; 	};

// Types and names alternate as separate macro arguments. A type with a bare comma, such as TMap<A,
// B>, would be split in two by the preprocessor and needs an alias first.
#define DECLARE_DYNAMIC_DELEGATE(Name) QLX_DECLARE_DYNAMIC_DELEGATE(Name, void())
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) QLX_DECLARE_DYNAMIC_DELEGATE(Name, void(T1), TEXT(#N1))
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) QLX_DECLARE_DYNAMIC_DELEGATE(Name, void(T1, T2), TEXT(#N1), TEXT(#N2))
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) 	QLX_DECLARE_DYNAMIC_DELEGATE(Name, void(T1, T2, T3), TEXT(#N1), TEXT(#N2), TEXT(#N3))
#define DECLARE_DYNAMIC_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) 	QLX_DECLARE_DYNAMIC_DELEGATE(Name, void(T1, T2, T3, T4), TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4))
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) 	QLX_DECLARE_DYNAMIC_DELEGATE(Name, void(T1, T2, T3, T4, T5), TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4), TEXT(#N5))
#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name) QLX_DECLARE_DYNAMIC_DELEGATE(Name, Ret())
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, N1) QLX_DECLARE_DYNAMIC_DELEGATE(Name, Ret(T1), TEXT(#N1))
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, N1, T2, N2) 	QLX_DECLARE_DYNAMIC_DELEGATE(Name, Ret(T1, T2), TEXT(#N1), TEXT(#N2))
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(Ret, Name, T1, N1, T2, N2, T3, N3) 	QLX_DECLARE_DYNAMIC_DELEGATE(Name, Ret(T1, T2, T3), TEXT(#N1), TEXT(#N2), TEXT(#N3))

// There are no RetVal forms here because TDynamicMulticastDelegate is specialized for void
// signatures only.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void())
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1), TEXT(#N1))
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) 	QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1, T2), TEXT(#N1), TEXT(#N2))
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) 	QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1, T2, T3), TEXT(#N1), TEXT(#N2), TEXT(#N3))
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) 	QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1, T2, T3, T4), TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4))
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) 	QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1, T2, T3, T4, T5), TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4), TEXT(#N5))
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) 	QLX_DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name, void(T1, T2, T3, T4, T5, T6), TEXT(#N1), TEXT(#N2), TEXT(#N3), TEXT(#N4), TEXT(#N5), TEXT(#N6))

// In a source file: the signature function of a dynamic delegate, in a package.
#define IMPLEMENT_QLX_DELEGATE(Name, PackageName)                                            	UFunction* Name::GetSignature()                                                          	{                                                                                        		static UFunction* Signature = ::QLX::Private::MakeSignatureFor<Name>(PackageName);   		return Signature;                                                                    	}                                                                                        	static const int QLXDelegateRegistrant_##Name = ::QLX::Private::DeferSignature(&Name::GetSignature);

// Func is used only as text, so it must be written out as &UMyClass::OnDone; a variable holding
// the member pointer would give the variable's own name. The compiler does not check that the
// function exists, so a misspelling shows only at run time.
#define BindDynamic(Object, Func) BindUFunction(Object, ::QLX::Private::FunctionNameOf(TEXT(#Func)))
#define AddDynamic(Object, Func) AddDynamicInternal(Object, ::QLX::Private::FunctionNameOf(TEXT(#Func)))
#define AddUniqueDynamic(Object, Func) AddUniqueDynamicInternal(Object, ::QLX::Private::FunctionNameOf(TEXT(#Func)))
#define RemoveDynamic(Object, Func) RemoveDynamicInternal(Object, ::QLX::Private::FunctionNameOf(TEXT(#Func)))
#define IsAlreadyBound(Object, Func) IsAlreadyBoundInternal(Object, ::QLX::Private::FunctionNameOf(TEXT(#Func)))

namespace QLX::Private
{
	// "&UMyClass::OnDone" names the function "OnDone".
	FName FunctionNameOf(const TCHAR* MemberText);
	// IMPLEMENT_QLX_DELEGATE calls this to initialize a static constant, which is why it returns
	// an int and runs during static initialization. It receives the getter, not the signature,
	// which is built the first time that getter runs.
	int DeferSignature(UFunction* (*Getter)());
}
