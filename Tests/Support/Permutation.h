#pragma once

#include "Containers/Array.h"

#include <algorithm>

// True when A and B hold the same elements, counted with their repeats, under the order Less.
template <typename T, typename TLess>
bool IsPermutationOf(TArray<T> A, TArray<T> B, TLess Less)
{
	if (A.Num() != B.Num()) return false;
	std::sort(A.begin(), A.end(), Less);
	std::sort(B.begin(), B.end(), Less);
	for (int32 I = 0; I < A.Num(); ++I)
		if (Less(A[I], B[I]) || Less(B[I], A[I])) return false;
	return true;
}
