#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <memory>

enum class ERegexPatternFlags : uint32
{
	None = 0,
	CaseInsensitive = 1u << 0,
};

class FRegexPatternImpl;
class FRegexMatcherImpl;

// A regular expression in ICU syntax, compiled once. Copies share the compiled form,
// which is immutable, so matchers on several threads may use one pattern. A pattern
// that does not compile matches nothing.
class FRegexPattern
{
public:
	explicit FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags = ERegexPatternFlags::None);

private:
	friend class FRegexMatcher;
	std::shared_ptr<const FRegexPatternImpl> Impl;
};

// Finds successive matches of a pattern in a copy of the input. Positions are UTF-16
// indices into the input; they are INDEX_NONE when there is no current match (or no
// such group, or the group took no part in the match).
class FRegexMatcher
{
public:
	FRegexMatcher(const FRegexPattern& Pattern, const FString& Input);
	~FRegexMatcher();
	FRegexMatcher(const FRegexMatcher&) = delete;
	FRegexMatcher& operator=(const FRegexMatcher&) = delete;

	// Searches on from the end of the previous match (from the start of the limits the
	// first time); false once there is none.
	bool FindNext();

	int32 GetMatchBeginning();
	int32 GetMatchEnding();

	// Group 0 is the whole match.
	int32 GetCaptureGroupBeginning(int32 Index);
	int32 GetCaptureGroupEnding(int32 Index);
	FString GetCaptureGroup(int32 Index);

	int32 GetBeginLimit();
	int32 GetEndLimit();
	// Restricts the search to [BeginIndex, EndIndex) and starts it again; limits
	// outside the input are ignored.
	void SetLimits(int32 BeginIndex, int32 EndIndex);

private:
	std::unique_ptr<FRegexMatcherImpl> Impl;
};
