#pragma once

#include "Algo/IntroSort.h"

namespace Algo
{
	// Sorts a range in place; not stable. A predicate that is not a strict weak order
	// (NaN keys, a coin flip) gives an unspecified order of the same elements, never
	// a fault.
	template <typename RangeType>
	void Sort(RangeType&& Range)
	{
		IntroSort(Range);
	}

	template <typename RangeType, typename PredicateType>
	void Sort(RangeType&& Range, PredicateType Predicate)
	{
		IntroSort(Range, MoveTemp(Predicate));
	}

	// Sorts by the projection of each element (a callable or a member pointer).
	template <typename RangeType, typename ProjectionType, typename PredicateType>
	void SortBy(RangeType&& Range, ProjectionType Projection, PredicateType Predicate)
	{
		AlgoImpl::IntroSortInternal(AlgoImpl::RangeData(Range), AlgoImpl::RangeNum(Range),
									AlgoImpl::TProjectedLess<ProjectionType, PredicateType>{Projection, Predicate});
	}

	template <typename RangeType, typename ProjectionType>
	void SortBy(RangeType&& Range, ProjectionType Projection)
	{
		using KeyType = std::remove_cvref_t<std::invoke_result_t<ProjectionType&, const AlgoImpl::TRangeElement<RangeType>&>>;
		SortBy(Range, MoveTemp(Projection), TLess<KeyType>());
	}
}
