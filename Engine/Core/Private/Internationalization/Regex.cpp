/*
 * Wraps ICU regular expressions behind FRegexPattern and FRegexMatcher. A pattern compiles once
 * and is shared by its matchers, each of which holds its own copy of the input and its search
 * position. Failure to compile or to create a matcher leaves Impl null, and the methods then
 * report no match. Call FindNext until it returns false, reading positions and groups after each
 * success.
 */
#include "Internationalization/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

static_assert(sizeof(UChar) == sizeof(TCHAR), "ICU works on UTF-16 units");

class FRegexPatternImpl
{
public:
	std::unique_ptr<icu::RegexPattern> Compiled;
};

// Member order matters: members are destroyed in reverse, so Matcher goes before the Subject it
// refers to, and Subject before the Input whose characters it aliases. Pattern keeps the compiled
// expression alive even if the FRegexPattern is gone.
class FRegexMatcherImpl
{
public:
	std::shared_ptr<const FRegexPatternImpl> Pattern;
	FString Input;
	// A read-only alias of Input, which outlives it.
	icu::UnicodeString Subject;
	std::unique_ptr<icu::RegexMatcher> Matcher;
	bool bHasMatch = false;
};

FRegexPattern::FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags)
{
	UErrorCode Status = U_ZERO_ERROR;
	UParseError ParseError;
	const icu::UnicodeString Source(reinterpret_cast<const UChar*>(SourceString.View().data()), SourceString.Len());
	const uint32_t IcuFlags = (static_cast<uint32>(Flags) & static_cast<uint32>(ERegexPatternFlags::CaseInsensitive)) ? UREGEX_CASE_INSENSITIVE : 0;
	std::unique_ptr<icu::RegexPattern> Compiled(icu::RegexPattern::compile(Source, IcuFlags, ParseError, Status));
	if (U_FAILURE(Status) || !Compiled) return;
	auto Made = std::make_shared<FRegexPatternImpl>();
	Made->Compiled = MoveTemp(Compiled);
	Impl = MoveTemp(Made);
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& Input)
{
	if (!Pattern.Impl) return;
	auto Made = std::make_unique<FRegexMatcherImpl>();
	Made->Pattern = Pattern.Impl;
	Made->Input = Input;
	// The alias must point at the stored copy, not at the caller's string. Moving Made into Impl
	// later moves just the pointer, so these addresses stay valid.
	Made->Subject.setTo(false, reinterpret_cast<const UChar*>(Made->Input.View().data()), Made->Input.Len());
	UErrorCode Status = U_ZERO_ERROR;
	Made->Matcher.reset(Made->Pattern->Compiled->matcher(Made->Subject, Status));
	if (U_FAILURE(Status) || !Made->Matcher) return;
	Impl = MoveTemp(Made);
}

// Defaulted here, where FRegexMatcherImpl is a complete type, as deleting it requires.
FRegexMatcher::~FRegexMatcher() = default;

bool FRegexMatcher::FindNext()
{
	if (!Impl) return false;
	UErrorCode Status = U_ZERO_ERROR;
	// Records whether ICU has a current match; the position getters depend on this flag.
	Impl->bHasMatch = Impl->Matcher->find(Status) && U_SUCCESS(Status);
	return Impl->bHasMatch;
}

int32 FRegexMatcher::GetMatchBeginning() { return GetCaptureGroupBeginning(0); }
int32 FRegexMatcher::GetMatchEnding() { return GetCaptureGroupEnding(0); }

int32 FRegexMatcher::GetCaptureGroupBeginning(int32 Index)
{
	if (!Impl || !Impl->bHasMatch) return INDEX_NONE;
	UErrorCode Status = U_ZERO_ERROR;
	const int32 Position = Impl->Matcher->start(Index, Status);
	// ICU gives -1 for a group that took no part in the match and an error for an index that does
	// not exist; both become INDEX_NONE.
	return U_SUCCESS(Status) && Position >= 0 ? Position : INDEX_NONE;
}

int32 FRegexMatcher::GetCaptureGroupEnding(int32 Index)
{
	if (!Impl || !Impl->bHasMatch) return INDEX_NONE;
	UErrorCode Status = U_ZERO_ERROR;
	const int32 Position = Impl->Matcher->end(Index, Status);
	return U_SUCCESS(Status) && Position >= 0 ? Position : INDEX_NONE;
}

FString FRegexMatcher::GetCaptureGroup(int32 Index)
{
	const int32 Begin = GetCaptureGroupBeginning(Index);
	const int32 End = GetCaptureGroupEnding(Index);
	if (Begin == INDEX_NONE || End == INDEX_NONE) return FString();
	// The end is exclusive: group 0 of "[0-9]+" on "ab12" runs from 2 to 4, so two characters are
	// taken from position 2.
	return Impl->Input.Mid(Begin, End - Begin);
}

int32 FRegexMatcher::GetBeginLimit() { return Impl ? static_cast<int32>(Impl->Matcher->regionStart()) : 0; }
int32 FRegexMatcher::GetEndLimit() { return Impl ? static_cast<int32>(Impl->Matcher->regionEnd()) : 0; }

void FRegexMatcher::SetLimits(int32 BeginIndex, int32 EndIndex)
{
	if (!Impl) return;
	// A bad range is ignored and leaves the previous limits and match as they were.
	if (BeginIndex < 0 || EndIndex < BeginIndex || EndIndex > Impl->Input.Len()) return;
	UErrorCode Status = U_ZERO_ERROR;
	Impl->Matcher->region(BeginIndex, EndIndex, Status);
	// Setting a region resets the matcher, so the old match is gone and the next FindNext starts
	// at BeginIndex.
	Impl->bHasMatch = false;
}
