/*
 * Three callable wrappers with different ownership rules. TFunction adds engine-style calls to
 * std::function, TUniqueFunction owns a callable that may be move-only, and TFunctionRef only
 * borrows one. The last two erase the callable's type in the same way: the constructor, which
 * still knows the type, stores a function pointer that casts a void* back to it, and operator()
 * goes through that pointer. IsNullCallable lets their constructors spot null function pointers
 * and empty function objects before wrapping them.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// Copyable owning callable.
template <typename FuncType>
class TFunction;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> : public std::function<Ret(ParamTypes...)>
{
	using Super = std::function<Ret(ParamTypes...)>;

public:
	using Super::Super;
	// Declared again because the inherited constructors do not include the default one.
	TFunction() = default;
	// This and the next constructor let a plain std::function convert implicitly, with its empty
	// state carried over.
	TFunction(const Super& Other) : Super(Other) {}
	TFunction(Super&& Other) : Super(std::move(Other)) {}

	bool IsSet() const { return static_cast<bool>(*this); }
	void Reset() { Super::operator=(nullptr); }
};

namespace QLX::Private
{
	template <typename T>
	struct TIsNullableCallable : std::false_type
	{
	};
	template <typename Sig>
	struct TIsNullableCallable<std::function<Sig>> : std::true_type
	{
	};
	template <typename Sig>
	struct TIsNullableCallable<TFunction<Sig>> : std::true_type
	{
	};

	// Types that cannot be tested for null, such as lambdas, count as set. The test is chosen at
	// compile time because !Callable would not compile for them.
	template <typename T>
	bool IsNullCallable(const T& Callable)
	{
		if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || TIsNullableCallable<T>::value)
		{
			return !Callable;
		}
		else
		{
			return false;
		}
	}
}

// Move-only owning callable. Small callables live inline; larger ones (or
// ones that may throw on move) go to the heap. operator() is const but calls
// the stored callable as non-const, as a mutable lambda needs.
template <typename FuncType>
class TUniqueFunction;

template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	// Room for four pointers, which is 32 bytes where a pointer has 8. A lambda capturing five
	// such pointers needs 40 bytes and goes to the heap.
	static constexpr SIZE_T InlineSize = 4 * sizeof(void*);

	// One constant table exists for each stored type, so a TUniqueFunction needs only its buffer
	// and a pointer to the table.
	struct FOps
	{
		// Parameters travel as rvalue references, so a by-value argument is not copied again on
		// its way to the callable.
		Ret (*Call)(void* Storage, ParamTypes&&... Params);
		void (*MoveTo)(void* Dest, void* Src); // moves and destroys Src
		void (*Destroy)(void* Storage);
	};

	// The nothrow condition keeps the noexcept move constructor honest: an inline callable has to
	// be moved itself, while a heap callable changes hands by copying its pointer.
	template <typename F>
	static constexpr bool bInline = sizeof(F) <= InlineSize && alignof(F) <= alignof(std::max_align_t)
		&& std::is_nothrow_move_constructible_v<F>;

	template <typename F>
	static F& Target(void* Storage)
	{
		if constexpr (bInline<F>)
		{
			// The buffer is raw bytes in which an F was created by placement new; std::launder
			// yields a valid pointer to that object.
			return *std::launder(static_cast<F*>(Storage));
		}
		else
		{
			// For a heap callable the buffer holds just an F*, hence the double indirection.
			return **static_cast<F**>(Storage);
		}
	}

	template <typename F>
	static constexpr FOps OpsFor = {
		[](void* Storage, ParamTypes&&... Params) -> Ret
		{ return std::invoke(Target<F>(Storage), std::forward<ParamTypes>(Params)...); },
		[](void* Dest, void* Src)
		{
			if constexpr (bInline<F>)
			{
				F& Source = Target<F>(Src);
				::new (Dest) F(std::move(Source));
				// MoveFrom clears the source's Ops afterwards, so its destructor will not run
				// Destroy. The moved-from object must therefore be ended here.
				Source.~F();
			}
			else
			{
				*static_cast<F**>(Dest) = *static_cast<F**>(Src);
			}
		},
		[](void* Storage)
		{
			if constexpr (bInline<F>)
			{
				Target<F>(Storage).~F();
			}
			else
			{
				delete *static_cast<F**>(Storage);
			}
		},
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}

	// The first constraint leaves moves of the same type to the move constructor; the second
	// rejects callables whose signature does not fit.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction>
			&& std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TUniqueFunction(FunctorType&& Functor)
	{
		using F = std::decay_t<FunctorType>;
		// Wrapping a null pointer or an empty std::function leaves Ops null, so IsSet() reports
		// false instead of the failure showing up at the call.
		if (QLX::Private::IsNullCallable(Functor))
		{
			return;
		}
		if constexpr (bInline<F>)
		{
			::new (static_cast<void*>(Storage)) F(std::forward<FunctorType>(Functor));
		}
		else
		{
			*reinterpret_cast<F**>(Storage) = new F(std::forward<FunctorType>(Functor));
		}
		Ops = &OpsFor<F>;
	}

	TUniqueFunction(TUniqueFunction&& Other) noexcept { MoveFrom(Other); }
	TUniqueFunction& operator=(TUniqueFunction&& Other) noexcept
	{
		// Without this test a self-move would destroy the callable in Reset and leave nothing to
		// move.
		if (this != &Other)
		{
			Reset();
			MoveFrom(Other);
		}
		return *this;
	}
	TUniqueFunction& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;
	~TUniqueFunction() { Reset(); }

	Ret operator()(ParamTypes... Params) const
	{
		check(Ops);
		return Ops->Call(Storage, std::forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return Ops != nullptr; }
	explicit operator bool() const { return IsSet(); }
	void Reset()
	{
		if (Ops)
		{
			Ops->Destroy(Storage);
			Ops = nullptr;
		}
	}

private:
	// Expects this object to hold no callable, since Storage is overwritten without a Destroy.
	// Other ends up unset.
	void MoveFrom(TUniqueFunction& Other)
	{
		if (Other.Ops)
		{
			Other.Ops->MoveTo(Storage, Other.Storage);
			Ops = Other.Ops;
			Other.Ops = nullptr;
		}
	}

	// Contents are meaningful only while Ops is set. It is mutable so that the const operator()
	// can hand out a non-const pointer.
	alignas(std::max_align_t) mutable unsigned char Storage[InlineSize];
	const FOps* Ops = nullptr;
};

// Non-owning reference to a callable; the callable must outlive it.
template <typename FuncType>
class TFunctionRef;

template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Binds to the address of the argument. A temporary lambda passed directly in a call lives
	// until that full expression ends, but a TFunctionRef variable initialized from one would
	// dangle.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef>
			&& std::is_invocable_r_v<Ret, FunctorType&, ParamTypes...>)
	TFunctionRef(FunctorType&& Functor)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Callback([](void* Obj, ParamTypes&&... Params) -> Ret
			  { return std::invoke(*static_cast<std::remove_reference_t<FunctorType>*>(Obj), std::forward<ParamTypes>(Params)...); })
	{
		check(!QLX::Private::IsNullCallable(Functor));
	}
	TFunctionRef(const TFunctionRef&) = default;
	// Copies share the same target, and a reference cannot be pointed at another callable later.
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ParamTypes... Params) const { return Callback(Object, std::forward<ParamTypes>(Params)...); }

private:
	void* Object;
	Ret (*Callback)(void*, ParamTypes&&...);
};
