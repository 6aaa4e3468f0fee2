/*
 * Picks values, switches, tokens and lines out of command-line style text. The Value overloads
 * find their key through FindValue; the typed ones and Bool convert the text that the FString
 * overload returns, and leave the output alone when the key is missing. Token, Line and Command
 * work as cursors instead: they move the caller's pointer past what they consumed, so calls can
 * follow one another.
 */
#include "Misc/Parse.h"

namespace
{
bool IsWordChar(TCHAR C)
{
	return TChar::IsAlnum(C) || C == u'_';
}

// Where the value after Match begins, or nullptr.
const TCHAR* FindValue(const TCHAR* Stream, const TCHAR* Match)
{
	if (!Stream || !Match || !*Match)
	{
		return nullptr;
	}
	const int32 MatchLen = FCString::Strlen(Match);
	// A key that starts with a word character must not match inside a longer word: "Map=" is
	// skipped in "MiniMap=x" but found in "-Map=x". A key such as "-Map=" brings its own boundary.
	const bool bNeedsBoundary = IsWordChar(Match[0]);
	for (const TCHAR* Found = FCString::Stristr(Stream, Match); Found; Found = FCString::Stristr(Found + 1, Match))
	{
		if (!bNeedsBoundary || Found == Stream || !IsWordChar(Found[-1]))
		{
			return Found + MatchLen;
		}
	}
	return nullptr;
}

// Returns whether the key was found, not whether its text is a number.
template <typename T>
bool ParseSignedValue(const TCHAR* Stream, const TCHAR* Match, T& Out)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Out = static_cast<T>(FCString::Atoi64(*Text));
	return true;
}

// Separate from the signed version so that uint64 values above the int64 range can be read.
template <typename T>
bool ParseUnsignedValue(const TCHAR* Stream, const TCHAR* Match, T& Out)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Out = static_cast<T>(FCString::Strtoui64(*Text, nullptr, 10));
	return true;
}

// MaxLen counts the terminator: with MaxLen 4, "Game" is stored as "Gam" and a zero. A null Dest
// or a MaxLen below 1 writes nothing.
void CopyToBuffer(const FString& Source, TCHAR* Dest, int32 MaxLen)
{
	if (!Dest || MaxLen <= 0)
	{
		return;
	}
	const int32 Count = Source.Len() < MaxLen - 1 ? Source.Len() : MaxLen - 1;
	for (int32 i = 0; i < Count; ++i)
	{
		Dest[i] = Source[i];
	}
	Dest[Count] = 0;
}
}

// Returns true once the key is found, even if the value is empty. Quoted text runs to the next
// quote or the end of the stream and may hold blanks and separators.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Found = FindValue(Stream, Match);
	if (!Found)
	{
		return false;
	}
	const TCHAR* End;
	if (*Found == u'"')
	{
		++Found;
		End = Found;
		while (*End && *End != u'"')
		{
			++End;
		}
	}
	else
	{
		while (*Found == u' ' || *Found == u'\t' || *Found == u'\r' || *Found == u'\n')
		{
			++Found;
		}
		End = Found;
		// With bShouldStopOnSeparator, "X=5,Y=6" gives "5" for "X="; without it, the value is
		// "5,Y=6".
		while (*End && !TChar::IsWhitespace(*End) && !(bShouldStopOnSeparator && (*End == u',' || *End == u')')))
		{
			++End;
		}
	}
	Value = FString(Found, static_cast<int32>(End - Found));
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text, bShouldStopOnSeparator))
	{
		return false;
	}
	CopyToBuffer(Text, Value, MaxLen);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int8& Value) { return ParseSignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int16& Value) { return ParseSignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value) { return ParseSignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value) { return ParseSignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value) { return ParseUnsignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value) { return ParseUnsignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value) { return ParseUnsignedValue(Stream, Match, Value); }
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value) { return ParseUnsignedValue(Stream, Match, Value); }

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = FCString::Atof(*Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = FCString::Atod(*Text);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	OnOff = FCString::ToBool(*Text);
	return true;
}

// Finds a whole switch without regard to case: "log" matches in "Game -LOG -x" but not in
// "-logfile", in "a-log" or between quotes.
bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const int32 ParamLen = FCString::Strlen(Param);
	bool bInQuotes = false;
	for (const TCHAR* S = Stream; *S; ++S)
	{
		if (*S == u'"')
		{
			bInQuotes = !bInQuotes;
			continue;
		}
		if (bInQuotes || (*S != u'-' && *S != u'/') || (S != Stream && !TChar::IsWhitespace(S[-1])))
		{
			continue;
		}
		if (FCString::Strnicmp(S + 1, Param, static_cast<SIZE_T>(ParamLen)) == 0)
		{
			// The match above covered ParamLen characters, so this reads at most the terminator.
			const TCHAR After = S[1 + ParamLen];
			if (After == 0 || TChar::IsWhitespace(After))
			{
				return true;
			}
		}
	}
	return false;
}

// Returns whether Arg got any text, so an empty pair of quotes is consumed yet gives false.
bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
	Arg.Reset();
	if (!Str)
	{
		return false;
	}
	while (TChar::IsWhitespace(*Str))
	{
		++Str;
	}
	if (*Str == u'"')
	{
		++Str;
		while (*Str && *Str != u'"')
		{
			TCHAR C = *Str++;
			if (C == u'\\' && UseEscape)
			{
				// Takes the next character literally, so \" does not end the token. The check for
				// zero keeps Str from moving past the terminator.
				C = *Str;
				if (!C)
				{
					break;
				}
				++Str;
			}
			Arg.AppendChar(C);
		}
		if (*Str == u'"')
		{
			++Str;
		}
	}
	else
	{
		// Quotes inside an unquoted token protect blanks and are kept: Key="a b" comes out whole,
		// quotes included.
		bool bInQuotes = false;
		while (*Str && (bInQuotes || !TChar::IsWhitespace(*Str)))
		{
			if (*Str == u'"')
			{
				bInQuotes = !bInQuotes;
			}
			Arg.AppendChar(*Str++);
		}
	}
	return !Arg.IsEmpty();
}

bool FParse::Token(const TCHAR*& Str, TCHAR* Result, int32 MaxLen, bool UseEscape)
{
	FString Arg;
	const bool bFound = Token(Str, Arg, UseEscape);
	// Copied even when no token was found, which leaves Result as an empty string.
	CopyToBuffer(Arg, Result, MaxLen);
	return bFound;
}

FString FParse::Token(const TCHAR*& Str, bool UseEscape)
{
	FString Arg;
	Token(Str, Arg, UseEscape);
	return Arg;
}

// With bExact, takes the line as it stands and consumes a single line ending, so blank lines are
// seen one by one. Otherwise "//" hides the rest of the line, "|" ends it, and runs of endings are
// skipped: "a|b // c" followed by a line "d" yields "a", "b " and "d".
bool FParse::Line(const TCHAR** Stream, FString& Result, bool bExact)
{
	Result.Reset();
	if (!Stream || !*Stream)
	{
		return false;
	}
	// A reference to the caller's pointer, so each step below advances the stream.
	const TCHAR*& S = *Stream;
	bool bGotAny = false;
	bool bInQuotes = false;
	bool bInComment = false;
	while (*S && *S != u'\n' && *S != u'\r')
	{
		if (!bExact && !bInQuotes)
		{
			if (S[0] == u'/' && S[1] == u'/')
			{
				bInComment = true;
			}
			if (*S == u'|' && !bInComment)
			{
				break;
			}
		}
		if (*S == u'"')
		{
			bInQuotes = !bInQuotes;
		}
		bGotAny = true;
		if (!bInComment)
		{
			Result.AppendChar(*S);
		}
		++S;
	}
	if (bExact)
	{
		if (*S == u'\r') ++S;
		if (*S == u'\n') ++S;
	}
	else
	{
		while (*S == u'\n' || *S == u'\r' || *S == u'|')
		{
			++S;
		}
	}
	// An empty line still counts as a line while more text follows it.
	return bGotAny || *S != 0;
}

// Matches a whole command word without regard to case: for "stat", the text "STAT fps" leaves the
// stream at "fps", while "STATS" and "stat.x" are refused. The stream moves only on success,
// because the scan uses a copy.
bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool /*bParseMightTriggerExecution*/)
{
	if (!Stream || !*Stream || !Match || !*Match)
	{
		return false;
	}
	const TCHAR* S = *Stream;
	while (TChar::IsWhitespace(*S))
	{
		++S;
	}
	const int32 MatchLen = FCString::Strlen(Match);
	if (FCString::Strnicmp(S, Match, static_cast<SIZE_T>(MatchLen)) != 0)
	{
		return false;
	}
	const TCHAR After = S[MatchLen];
	if (IsWordChar(After) || After == u'.')
	{
		return false;
	}
	S += MatchLen;
	while (TChar::IsWhitespace(*S))
	{
		++S;
	}
	*Stream = S;
	return true;
}
