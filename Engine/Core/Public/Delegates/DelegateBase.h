/*
 * Wraps one callable of any supported kind behind a fixed signature. The Create functions check
 * the callable against the signature at compile time, then allocate an instance object that stores
 * it with its payload; the Bind functions assign such a delegate over the current one. Calls go
 * through the instance, which knows whether its target may still be run. Each delegate owns its
 * instance alone: copying clones it, moving hands it over, and a null pointer means unbound.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"

#include <type_traits>
#include <utility>

// Left undefined on purpose of the specialization below: only a function type such as void(int32)
// can be used as the argument.
template <typename DelegateSignature>
class TDelegate;

// A single-cast delegate. Binding allocates once; calling does not. Objects
// bound by shared pointer, UObject or weak lambda are held weakly: once the
// target has gone the delegate reads as unbound and ExecuteIfBound skips it
// (Execute checks). Not thread-safe.
template <typename RetType, typename... ParamTypes>
class TDelegate<RetType(ParamTypes...)>
{
	using FInstance = QLX::Delegates::TDelegateInstance<RetType, ParamTypes...>;
	using FSignature = RetType(ParamTypes...);

	// Payload values come after the call's own parameters and are passed as lvalues of their
	// decayed type. With signature void(int32) and an FString payload, the callable must accept
	// (int32, FString&).
	template <typename CallableType, typename... VarTypes>
	static constexpr bool TIsCallable =
		std::is_invocable_r_v<RetType, CallableType, ParamTypes..., std::decay_t<VarTypes>&...>;

	// The same test for a method, with the object pointer in front. A const UserClass therefore
	// rejects a non-const method.
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static constexpr bool TIsMethodCallable =
		std::is_member_function_pointer_v<MethodType>
		&& std::is_invocable_r_v<RetType, MethodType, UserClass*, ParamTypes..., std::decay_t<VarTypes>&...>;

public:
	using RetValType = RetType;
	using TFuncType = FSignature;

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}
	// Clones the instance because two delegates sharing one would both delete it.
	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	// Other is left unbound, so its destructor deletes nothing.
	TDelegate(TDelegate&& Other) noexcept : Instance(std::exchange(Other.Instance, nullptr)) {}
	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			// The clone is made before this delegate changes. After the swap Copy holds the old
			// instance and deletes it on leaving the block.
			TDelegate Copy(Other);
			std::swap(Instance, Copy.Instance);
		}
		return *this;
	}
	TDelegate& operator=(TDelegate&& Other) noexcept
	{
		if (this != &Other)
		{
			// The inner exchange empties Other, the outer one stores the new instance and returns
			// the old. The old one is deleted last, when this delegate already holds its new
			// binding.
			delete std::exchange(Instance, std::exchange(Other.Instance, nullptr));
		}
		return *this;
	}
	~TDelegate() { delete Instance; }

	// ---- Creation ----

	template <typename FuncType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(FuncType* InFunc, VarTypes&&... Vars)
	{
		static_assert(std::is_function_v<FuncType>, "CreateStatic takes a function");
		static_assert(TIsCallable<FuncType*, VarTypes...>, "Function does not match the delegate's signature and payload");
		check(InFunc);
		// The false flag and empty weak reference mark a binding with no object whose lifetime
		// must be watched.
		return MakeFunctor<false, FuncType*>(FDelegateWeakRef(), InFunc, std::forward<VarTypes>(Vars)...);
	}

	// The functor is stored by value in its decayed type. Variables it captures by reference are
	// not kept alive and must outlive the binding.
	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		// Tested as an lvalue, since the stored functor can be called many times; this also admits
		// mutable lambdas.
		static_assert(TIsCallable<std::decay_t<FunctorType>&, VarTypes...>, "Lambda does not match the delegate's signature and payload");
		return MakeFunctor<false, std::decay_t<FunctorType>>(FDelegateWeakRef(), std::forward<FunctorType>(InFunctor),
			std::forward<VarTypes>(Vars)...);
	}

	// The lambda runs only while InUserObject lives (see MakeDelegateWeakRef).
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		static_assert(TIsCallable<std::decay_t<FunctorType>&, VarTypes...>, "Lambda does not match the delegate's signature and payload");
		check(InUserObject);
		return MakeFunctor<true, std::decay_t<FunctorType>>(MakeDelegateWeakRef(InUserObject),
			std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...);
	}

	// No lifetime tracking: the caller keeps InUserObject alive while bound.
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		static_assert(TIsMethodCallable<UserClass, MethodType, VarTypes...>,
			"Method does not match the delegate's signature and payload (or needs a non-const object)");
		check(InUserObject);
		// The object pointer is stored with an empty weak reference, so nothing here can notice
		// the object's end.
		return MakeMethod<false, UserClass, MethodType>(FDelegateWeakRef(), InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}

	// The method runs only while InUserObject lives (see MakeDelegateWeakRef).
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		static_assert(TIsMethodCallable<UserClass, MethodType, VarTypes...>,
			"Method does not match the delegate's signature and payload (or needs a non-const object)");
		check(InUserObject);
		// The weak reference answers whether the object still lives, while the raw pointer is what
		// the method is called on.
		return MakeMethod<true, UserClass, MethodType>(MakeDelegateWeakRef(InUserObject), InUserObject, InFunc,
			std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		static_assert(TIsMethodCallable<UserClass, MethodType, VarTypes...>,
			"Method does not match the delegate's signature and payload (or needs a non-const object)");
		using FImpl = QLX::Delegates::TSPMethodInstance<FSignature, UserClass, Mode, MethodType, std::decay_t<VarTypes>...>;
		return TDelegate(new FImpl(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		// InUserObject must not be null, because a TSharedRef stands for an existing object.
		return CreateSP(InUserObject.ToSharedRef(), InFunc, std::forward<VarTypes>(Vars)...);
	}

	// For a class derived from TSharedFromThis, already owned by a shared pointer.
	template <typename UserClass, typename MethodType, typename... VarTypes>
		requires requires(UserClass* Object) { Object->AsShared(); }
	// AsShared may return a reference to the base class that derives from TSharedFromThis, so it
	// is cast back to UserClass before the method is bound.
	[[nodiscard]] static TDelegate CreateSP(UserClass* InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		check(InUserObject);
		return CreateSP(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, std::forward<VarTypes>(Vars)...);
	}

	// Only forwards to CreateSP. The thread mode comes from the shared pointer's own type, and the
	// delegate itself gains no locking.
	template <typename... ArgTypes>
	[[nodiscard]] static TDelegate CreateThreadSafeSP(ArgTypes&&... Args)
	{
		return CreateSP(std::forward<ArgTypes>(Args)...);
	}

	// ---- Binding ----

	template <typename... ArgTypes>
	void BindStatic(ArgTypes&&... Args)
	{
		*this = CreateStatic(std::forward<ArgTypes>(Args)...);
	}
	// As in the other Bind functions, the new delegate is complete before the move assignment
	// deletes the previous binding.
	template <typename... ArgTypes>
	void BindLambda(ArgTypes&&... Args)
	{
		*this = CreateLambda(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void BindWeakLambda(ArgTypes&&... Args)
	{
		*this = CreateWeakLambda(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void BindRaw(ArgTypes&&... Args)
	{
		*this = CreateRaw(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void BindUObject(ArgTypes&&... Args)
	{
		*this = CreateUObject(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void BindSP(ArgTypes&&... Args)
	{
		*this = CreateSP(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void BindThreadSafeSP(ArgTypes&&... Args)
	{
		*this = CreateSP(std::forward<ArgTypes>(Args)...);
	}

	void Unbind()
	{
		// Instance is already null when the old binding is destroyed, so a destructor that looks
		// at this delegate finds it unbound. Unbinding twice does no harm, as deleting null does
		// nothing.
		delete std::exchange(Instance, nullptr);
	}

	// ---- Queries and calls ----

	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	// Compares addresses only and does not ask whether the object is alive. A null argument never
	// matches, even for a binding that has no object.
	bool IsBoundToObject(const void* InUserObject) const
	{
		return InUserObject && Instance && Instance->GetBoundObject() == InUserObject;
	}
	// The bound object's address (even if it has gone), or nullptr.
	const void* GetBoundObject() const { return Instance ? Instance->GetBoundObject() : nullptr; }
	// An unbound delegate gives a default-constructed handle.
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

	RetType Execute(ParamTypes... Params) const
	{
		// Checks only that a binding exists; use ExecuteIfBound where being unbound is normal.
		check(Instance);
		return Instance->Execute(std::forward<ParamTypes>(Params)...);
	}

	// Offered for void signatures only, because with nothing bound there would be no value to
	// return. The result tells whether the call was made.
	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<RetType>
	{
		return Instance && Instance->ExecuteIfSafe(std::forward<ParamTypes>(Params)...);
	}

	// Internal: the binding, for multicast delegates.
	const FInstance* GetInstance() const { return Instance; }

private:
	// Takes ownership of InInstance, which must come from new. It is private, so outside code has
	// to use the Create functions.
	explicit TDelegate(FInstance* InInstance) : Instance(InInstance) {}

	// FunctorType is the type to store and is given explicitly; InFunctorType is deduced, so a
	// temporary functor is moved in and a named one copied.
	template <bool bWeak, typename FunctorType, typename InFunctorType, typename... VarTypes>
	static TDelegate MakeFunctor(FDelegateWeakRef WeakRef, InFunctorType&& InFunctor, VarTypes&&... Vars)
	{
		using FImpl = QLX::Delegates::TFunctorInstance<FSignature, bWeak, FunctorType, std::decay_t<VarTypes>...>;
		return TDelegate(new FImpl(WeakRef, std::forward<InFunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}

	template <bool bWeak, typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate MakeMethod(FDelegateWeakRef WeakRef, UserClass* InUserObject, MethodType InFunc, VarTypes&&... Vars)
	{
		using FImpl = QLX::Delegates::TMethodInstance<FSignature, bWeak, UserClass, MethodType, std::decay_t<VarTypes>...>;
		return TDelegate(new FImpl(WeakRef, InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	// Owned by this delegate alone; null means unbound.
	FInstance* Instance = nullptr;
};

// Takes the signature in pieces: TBaseDelegate<void, int32> is TDelegate<void(int32)>.
template <typename RetType, typename... ParamTypes>
using TBaseDelegate = TDelegate<RetType(ParamTypes...)>;
