/*
 * Compiles an ICU regular expression once in the constructor and reuses its one matcher for each
 * FindIn. Impl is set only after both ICU objects exist, so a failed pattern leaves it null and
 * FindIn answers false.
 */
#include "StringPattern.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace SortPlugin::Private
{
	static_assert(sizeof(UChar) == sizeof(TCHAR), "ICU works on UTF-16 units");

	struct FStringPattern::FImpl
	{
		// Declared before Matcher so that it is destroyed after it: the matcher refers to this
		// pattern.
		std::unique_ptr<icu::RegexPattern> Compiled;
		std::unique_ptr<icu::RegexMatcher> Matcher;
	};

	FStringPattern::FStringPattern(const FString& Pattern)
	{
		UErrorCode Status = U_ZERO_ERROR;
		UParseError ParseError;
		const icu::UnicodeString Source(reinterpret_cast<const UChar*>(Pattern.View().data()), Pattern.Len());
		std::unique_ptr<icu::RegexPattern> Compiled(icu::RegexPattern::compile(Source, 0, ParseError, Status));
		if (U_FAILURE(Status) || !Compiled) return;
		std::unique_ptr<icu::RegexMatcher> Matcher(Compiled->matcher(Status));
		if (U_FAILURE(Status) || !Matcher) return;
		Impl = std::make_unique<FImpl>();
		Impl->Compiled = MoveTemp(Compiled);
		Impl->Matcher = MoveTemp(Matcher);
	}

	// Defined here because unique_ptr needs the complete FImpl to delete it.
	FStringPattern::~FStringPattern() = default;

	bool FStringPattern::FindIn(const FString& Text)
	{
		if (!Impl) return false;
		icu::RegexMatcher& Matcher = *Impl->Matcher;
		// A read-only alias of the text: no copy; the matcher is used only within this call.
		const icu::UnicodeString Subject(false, reinterpret_cast<const UChar*>(Text.View().data()), Text.Len());
		Matcher.reset(Subject);
		UErrorCode Status = U_ZERO_ERROR;
		const bool bFound = Matcher.find(0, Status);
		return bFound && U_SUCCESS(Status);
	}
}
