/*
 * Turns each way of binding a delegate into a heap object with one calling interface: functors,
 * methods on raw or weakly checked pointers, and methods on shared objects. A concrete instance
 * first settles whether its target still lives, then passes the target and the call's arguments to
 * its TPayload, which appends the bound ones and calls through std::invoke. Execute asserts on a
 * dead weak target, while ExecuteIfSafe skips it and reports false. Clone copies the whole
 * binding, handle included.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace QLX::Delegates
{
	// One binding. Owned by exactly one delegate; copying a delegate clones it.
	class IDelegateInstance
	{
	public:
		virtual ~IDelegateInstance() = default;

		// The object the binding targets (raw, shared or weak), or nullptr.
		virtual const void* GetBoundObject() const { return nullptr; }
		// False once a weakly held target has gone.
		virtual bool IsSafeToExecute() const { return true; }

		FDelegateHandle GetHandle() const { return Handle; }

	protected:
		IDelegateInstance() = default;
		// Copies Handle instead of running its initializer, so a clone keeps its source's identity
		// and can be removed by the handle first handed out.
		IDelegateInstance(const IDelegateInstance&) = default;

	private:
		FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};
	};

	template <typename RetType, typename... ParamTypes>
	class TDelegateInstance : public IDelegateInstance
	{
	public:
		virtual RetType Execute(ParamTypes... Params) const = 0;
		// Calls the target unless it has gone (a shared target is kept alive for
		// the call); false if it was skipped. A return value is dropped.
		virtual bool ExecuteIfSafe(ParamTypes... Params) const = 0;
		// Returns a new heap object that the caller owns.
		virtual TDelegateInstance* Clone() const = 0;
	};

	// Bound arguments, appended after the call's own arguments.
	template <typename... VarTypes>
	class TPayload
	{
	public:
		template <typename... ArgTypes>
		explicit TPayload(ArgTypes&&... Args) : Values(std::forward<ArgTypes>(Args)...)
		{
		}

		// The index sequence numbers the bound values: with two of them and a call argument A, the
		// target is called as (A, value 0, value 1).
		template <typename RetType, typename CallableType, typename... ArgTypes>
		RetType Invoke(CallableType&& Callable, ArgTypes&&... Args) const
		{
			return InvokeImpl<RetType>(std::index_sequence_for<VarTypes...>{}, std::forward<CallableType>(Callable),
				std::forward<ArgTypes>(Args)...);
		}

	private:
		template <typename RetType, SIZE_T... Indices, typename CallableType, typename... ArgTypes>
		RetType InvokeImpl(std::index_sequence<Indices...>, CallableType&& Callable, ArgTypes&&... Args) const
		{
			// ExecuteIfSafe asks for void even when the target returns something; returning that
			// result from a void function would not compile, hence the separate branch.
			if constexpr (std::is_void_v<RetType>)
			{
				std::invoke(std::forward<CallableType>(Callable), std::forward<ArgTypes>(Args)..., std::get<Indices>(Values)...);
			}
			else
			{
				return std::invoke(std::forward<CallableType>(Callable), std::forward<ArgTypes>(Args)..., std::get<Indices>(Values)...);
			}
		}

		// Passed to the target as lvalues and never moved out, so the binding can be called again.
		// Mutable because Execute is const: a target taking a bound value by non-const reference
		// changes it for later calls too.
		mutable std::tuple<VarTypes...> Values;
	};

	// A free function or a functor (lambda), optionally tied to a weak object.
	template <typename Signature, bool bWeak, typename FunctorType, typename... VarTypes>
	class TFunctorInstance;

	// Specialized on RetType(ParamTypes...) so that the call's parameters and the bound VarTypes
	// can be two separate packs.
	template <typename RetType, typename... ParamTypes, bool bWeak, typename FunctorType, typename... VarTypes>
	class TFunctorInstance<RetType(ParamTypes...), bWeak, FunctorType, VarTypes...> final
		: public TDelegateInstance<RetType, ParamTypes...>
	{
	public:
		static_assert(std::is_copy_constructible_v<FunctorType>, "Delegates copy their callable: it must be copyable");

		template <typename InFunctorType, typename... ArgTypes>
		TFunctorInstance(FDelegateWeakRef InWeakRef, InFunctorType&& InFunctor, ArgTypes&&... Vars)
			: WeakRef(InWeakRef), Functor(std::forward<InFunctorType>(InFunctor)), Payload(std::forward<ArgTypes>(Vars)...)
		{
		}

		// Still gives the address after the weak object has died, so the binding can be matched by
		// object.
		const void* GetBoundObject() const override { return bWeak ? WeakRef.Object : nullptr; }
		bool IsSafeToExecute() const override { return !bWeak || WeakRef.IsAlive(); }

		RetType Execute(ParamTypes... Params) const override
		{
			if constexpr (bWeak)
			{
				// Execute owes its caller a RetType and cannot skip the call, so a dead target is
				// an assertion here.
				check(WeakRef.IsAlive());
			}
			return Payload.template Invoke<RetType>(Functor, std::forward<ParamTypes>(Params)...);
		}

		bool ExecuteIfSafe(ParamTypes... Params) const override
		{
			if (!IsSafeToExecute())
			{
				return false;
			}
			Payload.template Invoke<void>(Functor, std::forward<ParamTypes>(Params)...);
			// Means the target was called, whatever it returned; a multicast Broadcast takes false
			// as a sign to compact its list.
			return true;
		}

		TDelegateInstance<RetType, ParamTypes...>* Clone() const override { return new TFunctorInstance(*this); }

	private:
		FDelegateWeakRef WeakRef;
		// Mutable so that lambdas declared mutable can run from a const Execute; their state
		// carries over between calls, and Clone copies it as it stands.
		mutable FunctorType Functor;
		TPayload<VarTypes...> Payload;
	};

	// A method on an object held by raw pointer, or by raw pointer checked
	// through a weak ref (UObjects).
	template <typename Signature, bool bWeak, typename UserClass, typename MethodType, typename... VarTypes>
	class TMethodInstance;

	template <typename RetType, typename... ParamTypes, bool bWeak, typename UserClass, typename MethodType, typename... VarTypes>
	class TMethodInstance<RetType(ParamTypes...), bWeak, UserClass, MethodType, VarTypes...> final
		: public TDelegateInstance<RetType, ParamTypes...>
	{
	public:
		template <typename... ArgTypes>
		TMethodInstance(FDelegateWeakRef InWeakRef, UserClass* InObject, MethodType InMethod, ArgTypes&&... Vars)
			: WeakRef(InWeakRef), Object(InObject), Method(InMethod), Payload(std::forward<ArgTypes>(Vars)...)
		{
		}

		const void* GetBoundObject() const override { return Object; }
		// Without bWeak this is true even after the object is destroyed, so the owner must unbind
		// first.
		bool IsSafeToExecute() const override { return !bWeak || WeakRef.IsAlive(); }

		RetType Execute(ParamTypes... Params) const override
		{
			if constexpr (bWeak)
			{
				check(WeakRef.IsAlive());
			}
			// std::invoke takes the object as the first argument after a member pointer, so Object
			// precedes the call's own arguments.
			return Payload.template Invoke<RetType>(Method, Object, std::forward<ParamTypes>(Params)...);
		}

		bool ExecuteIfSafe(ParamTypes... Params) const override
		{
			if (!IsSafeToExecute())
			{
				return false;
			}
			Payload.template Invoke<void>(Method, Object, std::forward<ParamTypes>(Params)...);
			return true;
		}

		TDelegateInstance<RetType, ParamTypes...>* Clone() const override { return new TMethodInstance(*this); }

	private:
		FDelegateWeakRef WeakRef;
		UserClass* Object;
		MethodType Method;
		TPayload<VarTypes...> Payload;
	};

	// A method on a shared object, held weakly and pinned for each call.
	template <typename Signature, typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	class TSPMethodInstance;

	template <typename RetType, typename... ParamTypes, typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	class TSPMethodInstance<RetType(ParamTypes...), UserClass, Mode, MethodType, VarTypes...> final
		: public TDelegateInstance<RetType, ParamTypes...>
	{
	public:
		template <typename... ArgTypes>
		TSPMethodInstance(const TSharedRef<UserClass, Mode>& InObject, MethodType InMethod, ArgTypes&&... Vars)
			: Weak(InObject), RawObject(&InObject.Get()), Method(InMethod), Payload(std::forward<ArgTypes>(Vars)...)
		{
		}

		const void* GetBoundObject() const override { return RawObject; }
		// Only a snapshot: another thread may release the object right after, so the calls below
		// pin it rather than rely on this.
		bool IsSafeToExecute() const override { return Weak.IsValid(); }

		RetType Execute(ParamTypes... Params) const override
		{
			const TSharedPtr<UserClass, Mode> Pinned = Weak.Pin();
			check(Pinned.IsValid());
			return Payload.template Invoke<RetType>(Method, Pinned.Get(), std::forward<ParamTypes>(Params)...);
		}

		bool ExecuteIfSafe(ParamTypes... Params) const override
		{
			// A single Pin both tests and holds the object, leaving no gap between the two. If the
			// target drops the last other reference, the object is destroyed when Pinned goes out
			// of scope, after the call.
			const TSharedPtr<UserClass, Mode> Pinned = Weak.Pin();
			if (!Pinned.IsValid())
			{
				return false;
			}
			Payload.template Invoke<void>(Method, Pinned.Get(), std::forward<ParamTypes>(Params)...);
			return true;
		}

		TDelegateInstance<RetType, ParamTypes...>* Clone() const override { return new TSPMethodInstance(*this); }

	private:
		TWeakPtr<UserClass, Mode> Weak;
		// Kept for identity only and never dereferenced; unlike Weak, it still yields the address
		// once the object has gone.
		const void* RawObject;
		MethodType Method;
		TPayload<VarTypes...> Payload;
	};
}
