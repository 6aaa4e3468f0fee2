/*
 * Interns name text in one process-wide table and represents a name as an index into that table
 * plus a number. Construction splits a trailing "_N" off the text, looks up the rest without
 * regard to case and adds it when asked to. Turning a name back into text reads the stored
 * spelling and puts the suffix back. Index 0 is "None", which empty text and failed lookups also
 * yield.
 */
#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace
{
	// Folds each character to lower case before mixing it in, because spellings that FFoldedEq
	// calls equal must also hash alike; the two have to fold the same way.
	struct FFoldedHash
	{
		size_t operator()(const std::u16string& S) const
		{
			size_t H = 1469598103934665603ull;
			for (TCHAR C : S) H = (H ^ TChar::ToLower(C)) * 1099511628211ull;
			return H;
		}
	};
	struct FFoldedEq
	{
		bool operator()(const std::u16string& A, const std::u16string& B) const
		{
			if (A.size() != B.size()) return false;
			for (size_t i = 0; i < A.size(); ++i)
				if (TChar::ToLower(A[i]) != TChar::ToLower(B[i])) return false;
			return true;
		}
	};

	// Shared by all threads; entries are never removed, so a spelling read
	// under the shared lock stays valid.
	struct FNameTable
	{
		std::shared_mutex Mutex;
		std::deque<std::u16string> Entries;
		std::unordered_map<std::u16string, int32, FFoldedHash, FFoldedEq> Lookup;

		FNameTable()
		{
			Entries.emplace_back(u"None");
			// Must be the first entry, since FName falls back to index 0 without a lookup.
			Lookup.emplace(u"None", 0);
		}

		// Returns the entry's index, or -1 if it is absent and bAdd is false. Names already known
		// need only the shared lock, so readers do not block each other.
		int32 FindOrAdd(std::u16string_view Plain, bool bAdd)
		{
			std::u16string Key(Plain);
			{
				std::shared_lock Lock(Mutex);
				auto It = Lookup.find(Key);
				if (It != Lookup.end()) return It->second;
			}
			if (!bAdd) return -1;
			std::unique_lock Lock(Mutex);
			// Another thread may have added the name between the two locks, so look again before
			// adding.
			auto It = Lookup.find(Key);
			if (It != Lookup.end()) return It->second;
			const int32 Index = static_cast<int32>(Entries.size());
			// The first spelling is the one kept: after "Actor", a lookup of "ACTOR" returns the
			// same index and prints as "Actor".
			Entries.push_back(Key);
			Lookup.emplace(MoveTemp(Key), Index);
			return Index;
		}

		std::u16string Get(int32 Index)
		{
			std::shared_lock Lock(Mutex);
			return Entries[static_cast<size_t>(Index)];
		}
	};

	FNameTable& Table()
	{
		// Built on first use, so names constructed during static initialization find it ready.
		static FNameTable* Instance = new FNameTable(); // lives to process exit
		return *Instance;
	}
}

// The stored number is one above the written one, leaving 0 for "no suffix": "Actor_12" gives
// "Actor" and 13, while "Actor12", "Actor_012" and "_5" are refused.
bool FName::SplitNumber(std::u16string_view Text, std::u16string_view& OutPlain, int32& OutNumber)
{
	size_t Digits = 0;
	while (Digits < Text.size() && TChar::IsDigit(Text[Text.size() - 1 - Digits])) ++Digits;
	// Needs "_", at least one digit, something before "_", no leading zero
	// unless the number is "0" itself, and a value whose N + 1 fits in int32.
	if (Digits == 0 || Digits + 1 >= Text.size() || Text[Text.size() - 1 - Digits] != u'_') return false;
	const std::u16string_view Num = Text.substr(Text.size() - Digits);
	if (Num.size() > 1 && Num[0] == u'0') return false;
	if (Digits > 10) return false;
	int64 Value = 0;
	for (TCHAR C : Num) Value = Value * 10 + (C - u'0');
	// The largest suffix accepted is 2147483646, stored as 2147483647.
	if (Value >= MAX_int32) return false;
	OutPlain = Text.substr(0, Text.size() - Digits - 1);
	OutNumber = static_cast<int32>(Value + 1);
	return true;
}

void FName::Init(std::u16string_view Text, EFindName FindType)
{
	if (Text.empty())
	{
		Index = Number = 0;
		return;
	}
	std::u16string_view Plain = Text;
	int32 Num = 0;
	// The result can be ignored: on refusal the outputs are untouched, so Plain stays the whole
	// text and Num stays 0.
	SplitNumber(Text, Plain, Num);
	const int32 Found = Table().FindOrAdd(Plain, FindType == FNAME_Add);
	if (Found < 0)
	{
		Index = Number = 0;
		return;
	}
	Index = Found;
	Number = Num;
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(Name ? std::u16string_view(Name) : std::u16string_view(), FindType);
}

FName::FName(const char* Name, EFindName FindType)
{
	const std::u16string Wide = Name ? StringConv::FromUtf8(std::string_view(Name)) : std::u16string();
	Init(Wide, FindType);
}

// Does not split the text, and takes the number in its stored form: 4 prints as "_3".
FName::FName(const TCHAR* Name, int32 InNumber)
{
	const std::u16string_view Plain = Name ? std::u16string_view(Name) : std::u16string_view();
	Index = Plain.empty() ? 0 : Table().FindOrAdd(Plain, true);
	Number = InNumber;
}

FString FName::GetPlainNameString() const { return FString(Table().Get(Index)); }

FString FName::ToString() const
{
	FString Plain = GetPlainNameString();
	if (Number == 0) return Plain;
	return Plain + FString::Printf(u"_%d", Number - 1);
}

// Orders by text without regard to case, then by number; equal indices skip the table.
int32 FName::Compare(const FName& Other) const
{
	if (Index != Other.Index)
	{
		const int32 Diff = FCString::Stricmp(*GetPlainNameString(), *Other.GetPlainNameString());
		if (Diff != 0) return Diff;
	}
	return Number < Other.Number ? -1 : Number > Other.Number ? 1 : 0;
}

namespace QLXNames
{
	const FName NAME_Actor(u"Actor");
	const FName NAME_Object(u"Object");
	const FName NAME_Game(u"Game");
	const FName NAME_Engine(u"Engine");
}
