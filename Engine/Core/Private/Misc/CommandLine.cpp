/*
 * Keeps the process command line in two fixed buffers, the current text and the text as first set,
 * and converts between argument arrays, one string, and lists of tokens and switches. SetFromArgV
 * joins and quotes the arguments through BuildFromArgV and passes the result to Set. Set fills
 * both buffers on the first call and only the current one afterwards, until Reset clears the flag.
 */
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <atomic>

namespace
{
// Fixed buffers, so pointers handed out by Get() never dangle.
TCHAR GCmdLine[FCommandLine::MaxCommandLineSize];
TCHAR GOriginalCmdLine[FCommandLine::MaxCommandLineSize];
std::atomic<bool> GIsInitialized{false};

// Copies as much as fits; false when the source was cut.
bool CopyInto(TCHAR* Dest, int32 DestOffset, const TCHAR* Source)
{
	int32 i = DestOffset;
	for (; Source && *Source; ++Source)
	{
		// The last slot is held back for the terminator, so a cut text still ends properly.
		if (i >= FCommandLine::MaxCommandLineSize - 1)
		{
			Dest[i] = 0;
			return false;
		}
		Dest[i++] = *Source;
	}
	Dest[i] = 0;
	return true;
}

bool HasBlank(const FString& Arg)
{
	for (TCHAR C : Arg)
	{
		if (TChar::IsWhitespace(C))
		{
			return true;
		}
	}
	return false;
}

FString QuoteArgument(const FString& Arg)
{
	// The blank test also protects Arg[0]: an empty argument has no blank and returns before the
	// index is read.
	if (!HasBlank(Arg) || Arg[0] == u'"')
	{
		return Arg;
	}
	int32 Equals = INDEX_NONE;
	Arg.FindChar(u'=', Equals);
	// Quotes just the value when the key has no blank: -Map=My Level becomes -Map="My Level".
	if (Equals != INDEX_NONE && !HasBlank(Arg.Left(Equals)))
	{
		const FString Key = Arg.Left(Equals + 1);
		const FString Value = Arg.RightChop(Equals + 1);
		return Value.StartsWith(TEXT("\"")) ? Arg : Key + TEXT("\"") + Value + TEXT("\"");
	}
	return TEXT("\"") + Arg + TEXT("\"");
}
}

const TCHAR* FCommandLine::Get()
{
	return GCmdLine;
}

const TCHAR* FCommandLine::GetOriginal()
{
	return GOriginalCmdLine;
}

bool FCommandLine::IsInitialized()
{
	return GIsInitialized.load();
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	if (!GIsInitialized.load())
	{
		CopyInto(GOriginalCmdLine, 0, NewCommandLine);
	}
	const bool bFits = CopyInto(GCmdLine, 0, NewCommandLine);
	GIsInitialized.store(true);
	return bFits;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	// Text that does not fit is cut without a report, and the initialized flag stays as it was.
	CopyInto(GCmdLine, FCString::Strlen(GCmdLine), AppendString);
}

void FCommandLine::Reset()
{
	GCmdLine[0] = 0;
	GOriginalCmdLine[0] = 0;
	GIsInitialized.store(false);
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix)
{
	FString Result(Prefix);
	// Starts at 1 because ArgV[0] is by convention the program name.
	for (int32 Index = 1; ArgV && Index < ArgC; ++Index)
	{
		// An empty argument carries nothing, and "" would end a token scan early.
		if (!ArgV[Index] || !*ArgV[Index])
		{
			continue;
		}
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += QuoteArgument(FString(ArgV[Index]));
	}
	if (Suffix && *Suffix)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		Result += Suffix;
	}
	return Result;
}

bool FCommandLine::SetFromArgV(int32 ArgC, const char* const* ArgV)
{
	return Set(*BuildFromArgV(nullptr, ArgC, ArgV, nullptr));
}

void FCommandLine::Parse(const TCHAR* CmdLine, TArray<FString>& Tokens, TArray<FString>& Switches)
{
	FString Next;
	const TCHAR* Stream = CmdLine;
	while (FParse::Token(Stream, Next, false))
	{
		if (Next[0] == u'-' || Next[0] == u'/')
		{
			// Drops one leading character, so "--log" is stored as "-log".
			Switches.Add(Next.RightChop(1));
		}
		else
		{
			Tokens.Add(Next);
		}
	}
}
