/*
 * Small language helpers: move and forward casts, swap and exchange built on them, an element
 * count macro and two ordering functors.
 */
#pragma once

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

template <typename T>
constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

/* Chosen when the argument is itself an rvalue; the overload above takes named objects. */
template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
inline void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T>)
{
	T Tmp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Tmp);
}

/* NewValue must not refer to Obj, which is already moved from when it is read. */
template <typename T, typename U = T>
inline T Exchange(T& Obj, U&& NewValue)
{
	T Old = MoveTemp(Obj);
	Obj = Forward<U>(NewValue);
	return Old;
}

/* Needs a real array. Given a pointer, it would divide the pointer's size by the element size. */
#define UE_ARRAY_COUNT(Array) (static_cast<int32>(sizeof(Array) / sizeof((Array)[0])))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)

template <typename T>
struct TLess
{
	constexpr bool operator()(const T& A, const T& B) const { return A < B; }
};

template <typename T>
struct TGreater
{
	/* Uses only operator<, so T needs no operator>. */
	constexpr bool operator()(const T& A, const T& B) const { return B < A; }
};
