#pragma once

#include "Containers/UnrealString.h"

enum EName : int32
{
	NAME_None = 0,
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
};

// Interned name: identity ignores case (ASCII folding), the first spelling
// registered is the one shown, and a trailing "_N" is kept apart as a number
// ("Actor_3" is "Actor" with number 4, as the engine stores N + 1).
class FName
{
public:
	FName() = default;
	FName(EName) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const char* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
	// Plain name with an explicit internal number (0 means no suffix).
	FName(const TCHAR* Name, int32 InNumber);
	FName(FName Other, int32 InNumber) : Index(Other.Index), Number(InNumber) {}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	FString GetPlainNameString() const;
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 InNumber) { Number = InNumber; }
	int32 GetComparisonIndex() const { return Index; }
	bool IsNone() const { return Index == 0 && Number == 0; }
	bool IsValid() const { return true; }

	// Lexical order without regard to case, then by number.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const { return Index != Other.Index ? Index < Other.Index : Number < Other.Number; }

	bool operator==(const FName& Other) const { return Index == Other.Index && Number == Other.Number; }
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	bool operator==(EName Other) const { return *this == FName(Other); }
	bool operator!=(EName Other) const { return !(*this == Other); }
	bool operator<(const FName& Other) const { return Compare(Other) < 0; }

	// Whether Text is a name that would be split into a plain part and a number.
	static bool SplitNumber(std::u16string_view Text, std::u16string_view& OutPlain, int32& OutNumber);

private:
	void Init(std::u16string_view Text, EFindName FindType);

	int32 Index = 0;
	int32 Number = 0;
};

inline uint32 GetTypeHash(const FName& Name) { return HashCombine(static_cast<uint32>(Name.GetComparisonIndex()), static_cast<uint32>(Name.GetNumber())); }
inline FString LexToString(const FName& Name) { return Name.ToString(); }
inline void LexFromString(FName& Out, const TCHAR* S) { Out = FName(S); }

// Names predeclared by the layer.
namespace QLXNames
{
	extern const FName NAME_Actor;
	extern const FName NAME_Object;
	extern const FName NAME_Game;
	extern const FName NAME_Engine;
}
