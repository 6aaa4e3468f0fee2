#pragma once

#include "CoreMinimal.h"

#include <utility>

// Introspective sort that ends and leaves a permutation of its input whatever the
// comparison answers: every loop is bounded by the range it works on, so a Blueprint
// predicate that is not a strict weak order (or NaN keys) only gives an unspecified order.
// Median-of-three quicksort with a depth budget of 2*log2(N), heap sort once the budget
// is spent, insertion sort for short ranges. Not stable.
namespace SortPlugin::Private
{
	inline constexpr int32 IntroSortSmallRange = 16;

	template <typename T, typename LessType>
	void InsertionSort(T* First, int32 Num, LessType& Less)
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

	template <typename T, typename LessType>
	void SiftDown(T* First, int32 Root, int32 Num, LessType& Less)
	{
		for (;;)
		{
			int32 Child = 2 * Root + 1;
			if (Child >= Num) return;
			if (Child + 1 < Num && Less(First[Child], First[Child + 1])) ++Child;
			if (!Less(First[Root], First[Child])) return;
			std::swap(First[Root], First[Child]);
			Root = Child;
		}
	}

	template <typename T, typename LessType>
	void HeapSort(T* First, int32 Num, LessType& Less)
	{
		for (int32 Root = Num / 2 - 1; Root >= 0; --Root) SiftDown(First, Root, Num, Less);
		for (int32 End = Num - 1; End > 0; --End)
		{
			std::swap(First[0], First[End]);
			SiftDown(First, 0, End, Less);
		}
	}

	// Puts the median of the first, middle and last elements first and partitions the
	// rest around it; returns the pivot's final index. Both sides are strictly shorter
	// than the range, and every scan stops at the other one.
	template <typename T, typename LessType>
	int32 Partition(T* First, int32 Num, LessType& Less)
	{
		const int32 Mid = Num / 2;
		const int32 Last = Num - 1;
		if (Less(First[Mid], First[0])) std::swap(First[Mid], First[0]);
		if (Less(First[Last], First[Mid]))
		{
			std::swap(First[Last], First[Mid]);
			if (Less(First[Mid], First[0])) std::swap(First[Mid], First[0]);
		}
		std::swap(First[0], First[Mid]);

		const T& Pivot = First[0];
		int32 I = 1;
		int32 J = Last;
		for (;;)
		{
			while (I <= J && Less(First[I], Pivot)) ++I;
			while (I <= J && Less(Pivot, First[J])) --J;
			if (I >= J) break;
			std::swap(First[I], First[J]);
			++I;
			--J;
		}
		std::swap(First[0], First[J]);
		return J;
	}

	template <typename T, typename LessType>
	void IntroSortRange(T* First, int32 Num, int32 DepthBudget, LessType& Less)
	{
		while (Num > IntroSortSmallRange)
		{
			if (DepthBudget == 0)
			{
				HeapSort(First, Num, Less);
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

	// Sorts [First, First + Num) by Less (A goes before B when Less(A, B)).
	template <typename T, typename LessType>
	void IntroSort(T* First, int32 Num, LessType Less)
	{
		if (Num < 2) return;
		int32 DepthBudget = 0;
		for (int32 N = Num; N > 1; N >>= 1) DepthBudget += 2;
		IntroSortRange(First, Num, DepthBudget, Less);
	}
}
