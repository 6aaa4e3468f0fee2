#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <functional>
#include <iterator>
#include <type_traits>

// Introspective sort that ends and leaves a permutation of its input whatever the
// predicate answers: every loop is bounded by the range it works on, so a predicate
// that is not a strict weak order (or NaN keys) only gives an unspecified order.
// Median-of-three quicksort with a depth budget of 2*log2(N), heap sort once the budget
// is spent, insertion sort for short ranges. Not stable.
namespace AlgoImpl
{
	inline constexpr int32 IntroSortSmallRange = 16;

	template <typename T, typename PredicateType>
	void InsertionSort(T* First, int32 Num, PredicateType& Less)
	{
		for (int32 I = 1; I < Num; ++I)
		{
			if (!Less(First[I], First[I - 1])) continue;
			T Value = MoveTemp(First[I]);
			int32 J = I;
			do
			{
				First[J] = MoveTemp(First[J - 1]);
				--J;
			} while (J > 0 && Less(Value, First[J - 1]));
			First[J] = MoveTemp(Value);
		}
	}

	template <typename T, typename PredicateType>
	void SiftDown(T* First, int32 Root, int32 Num, PredicateType& Less)
	{
		for (;;)
		{
			int32 Child = 2 * Root + 1;
			if (Child >= Num) return;
			if (Child + 1 < Num && Less(First[Child], First[Child + 1])) ++Child;
			if (!Less(First[Root], First[Child])) return;
			Swap(First[Root], First[Child]);
			Root = Child;
		}
	}

	template <typename T, typename PredicateType>
	void HeapSortInternal(T* First, int32 Num, PredicateType& Less)
	{
		for (int32 Root = Num / 2 - 1; Root >= 0; --Root) SiftDown(First, Root, Num, Less);
		for (int32 End = Num - 1; End > 0; --End)
		{
			Swap(First[0], First[End]);
			SiftDown(First, 0, End, Less);
		}
	}

	// Puts the median of the first, middle and last elements first and partitions the
	// rest around it; returns the pivot's final index. Both sides are strictly shorter
	// than the range, and every scan stops at the other one.
	template <typename T, typename PredicateType>
	int32 Partition(T* First, int32 Num, PredicateType& Less)
	{
		const int32 Mid = Num / 2;
		const int32 Last = Num - 1;
		if (Less(First[Mid], First[0])) Swap(First[Mid], First[0]);
		if (Less(First[Last], First[Mid]))
		{
			Swap(First[Last], First[Mid]);
			if (Less(First[Mid], First[0])) Swap(First[Mid], First[0]);
		}
		Swap(First[0], First[Mid]);

		const T& Pivot = First[0];
		int32 I = 1;
		int32 J = Last;
		for (;;)
		{
			while (I <= J && Less(First[I], Pivot)) ++I;
			while (I <= J && Less(Pivot, First[J])) --J;
			if (I >= J) break;
			Swap(First[I], First[J]);
			++I;
			--J;
		}
		Swap(First[0], First[J]);
		return J;
	}

	template <typename T, typename PredicateType>
	void IntroSortRange(T* First, int32 Num, int32 DepthBudget, PredicateType& Less)
	{
		while (Num > IntroSortSmallRange)
		{
			if (DepthBudget == 0)
			{
				HeapSortInternal(First, Num, Less);
				return;
			}
			--DepthBudget;
			const int32 Pivot = Partition(First, Num, Less);
			const int32 LeftNum = Pivot;
			const int32 RightNum = Num - Pivot - 1;
			// Recurse into the shorter side, loop on the longer one.
			if (LeftNum < RightNum)
			{
				IntroSortRange(First, LeftNum, DepthBudget, Less);
				First += Pivot + 1;
				Num = RightNum;
			}
			else
			{
				IntroSortRange(First + Pivot + 1, RightNum, DepthBudget, Less);
				Num = LeftNum;
			}
		}
		InsertionSort(First, Num, Less);
	}

	// Sorts [First, First + Num) so that A goes before B when Less(A, B).
	template <typename T, typename PredicateType>
	void IntroSortInternal(T* First, int32 Num, PredicateType Less)
	{
		if (Num < 2) return;
		int32 DepthBudget = 0;
		for (int32 N = Num; N > 1; N >>= 1) DepthBudget += 2;
		IntroSortRange(First, Num, DepthBudget, Less);
	}

	// Contiguous ranges: TArray (GetData, Num), C arrays, std::vector, std::span.
	template <typename RangeType>
	auto* RangeData(RangeType& Range)
	{
		if constexpr (requires { Range.GetData(); })
			return Range.GetData();
		else
			return std::data(Range);
	}
	template <typename RangeType>
	int32 RangeNum(RangeType& Range)
	{
		if constexpr (requires { Range.Num(); })
			return static_cast<int32>(Range.Num());
		else
			return static_cast<int32>(std::size(Range));
	}
	template <typename RangeType>
	using TRangeElement = std::remove_cvref_t<decltype(*RangeData(std::declval<RangeType&>()))>;

	// Compares the projections of two elements.
	template <typename ProjectionType, typename PredicateType>
	struct TProjectedLess
	{
		ProjectionType& Projection;
		PredicateType& Predicate;
		template <typename T>
		bool operator()(const T& A, const T& B) const
		{
			return Predicate(std::invoke(Projection, A), std::invoke(Projection, B));
		}
	};
}

namespace Algo
{
	// Sorts a range by operator<; not stable. Ends for any predicate.
	template <typename RangeType>
	void IntroSort(RangeType&& Range)
	{
		using T = AlgoImpl::TRangeElement<RangeType>;
		AlgoImpl::IntroSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range), TLess<T>());
	}

	template <typename RangeType, typename PredicateType>
	void IntroSort(RangeType&& Range, PredicateType Predicate)
	{
		AlgoImpl::IntroSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range), MoveTemp(Predicate));
	}

	// Sorts a range with a heap sort; not stable. Ends for any predicate.
	template <typename RangeType, typename PredicateType>
	void HeapSort(RangeType&& Range, PredicateType Predicate)
	{
		AlgoImpl::HeapSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range), Predicate);
	}
	template <typename RangeType>
	void HeapSort(RangeType&& Range)
	{
		HeapSort(Range, TLess<AlgoImpl::TRangeElement<RangeType>>());
	}
}
