#pragma once

#include "Algo/IntroSort.h"

#include <vector>

// Bottom-up merge sort: insertion-sorted runs, then merges through a buffer as long as
// the left run. Equal elements keep their order. Every loop is bounded by its runs, so
// a predicate that is not a strict weak order only gives an unspecified order.
namespace AlgoImpl
{
	inline constexpr int32 StableSortRun = 16;

	template <typename T, typename PredicateType>
	void StableSortInternal(T* First, int32 Num, PredicateType Less)
	{
		if (Num < 2) return;
		for (int32 Start = 0; Start < Num; Start += StableSortRun)
			InsertionSort(First + Start, Num - Start < StableSortRun ? Num - Start : StableSortRun, Less);
		if (Num <= StableSortRun) return;

		std::vector<T> Buffer;
		for (int32 Width = StableSortRun; Width < Num; Width *= 2)
		{
			for (int32 Left = 0; Left < Num - Width; Left += 2 * Width)
			{
				const int32 Mid = Left + Width;
				const int32 Right = Num - Mid < Width ? Num : Mid + Width;
				if (!Less(First[Mid], First[Mid - 1])) continue; // already in order
				Buffer.clear();
				for (int32 I = Left; I < Mid; ++I) Buffer.push_back(MoveTemp(First[I]));
				const int32 LeftNum = Mid - Left;
				int32 A = 0;
				int32 B = Mid;
				int32 Out = Left;
				// Out stays below B while the buffer has elements, so nothing is overwritten.
				while (A < LeftNum && B < Right)
				{
					if (Less(First[B], Buffer[static_cast<size_t>(A)])) First[Out++] = MoveTemp(First[B++]);
					else First[Out++] = MoveTemp(Buffer[static_cast<size_t>(A++)]);
				}
				while (A < LeftNum) First[Out++] = MoveTemp(Buffer[static_cast<size_t>(A++)]);
			}
			if (Width > Num / 2) break;
		}
	}
}

namespace Algo
{
	// Sorts a range in place, keeping equal elements in their order.
	template <typename RangeType>
	void StableSort(RangeType&& Range)
	{
		using T = AlgoImpl::TRangeElement<RangeType>;
		AlgoImpl::StableSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range), TLess<T>());
	}

	template <typename RangeType, typename PredicateType>
	void StableSort(RangeType&& Range, PredicateType Predicate)
	{
		AlgoImpl::StableSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range), MoveTemp(Predicate));
	}

	template <typename RangeType, typename ProjectionType, typename PredicateType>
	void StableSortBy(RangeType&& Range, ProjectionType Projection, PredicateType Predicate)
	{
		AlgoImpl::StableSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range),
									 AlgoImpl::TProjectedLess<ProjectionType, PredicateType>{Projection, Predicate});
	}

	template <typename RangeType, typename ProjectionType>
	void StableSortBy(RangeType&& Range, ProjectionType Projection)
	{
		using KeyType = std::remove_cvref_t<std::invoke_result_t<ProjectionType&, const AlgoImpl::TRangeElement<RangeType>&>>;
		StableSortBy(Range, MoveTemp(Projection), TLess<KeyType>());
	}
}
