/*
 * Wraps one FString as a value type for text shown to users. The conversions and macros all go
 * through FromString, which fills Source, and the queries and comparisons read only that string.
 * No method edits Source in place, so a text changes only by assignment.
 */
#pragma once

#include "UObject/NameTypes.h"

// Display text. This layer has no localisation, so a text is its source string.
class FText
{
public:
	FText() = default;

	static FText FromString(const FString& S)
	{
		FText T;
		T.Source = S;
		return T;
	}
	static FText FromString(FString&& S)
	{
		FText T;
		T.Source = MoveTemp(S);
		return T;
	}
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& S) { return FromString(S); }
	static FText AsNumber(int32 Value) { return FromString(FString::FromInt(Value)); }
	static FText AsNumber(float Value) { return FromString(FString::SanitizeFloat(Value)); }
	static const FText& GetEmpty()
	{
		static const FText Empty;
		return Empty;
	}

	const FString& ToString() const { return Source; }
	bool IsEmpty() const { return Source.IsEmpty(); }
	bool IsEmptyOrWhitespace() const { return Source.TrimStartAndEnd().IsEmpty(); }
	bool EqualTo(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::CaseSensitive); }
	bool EqualToCaseIgnored(const FText& Other) const { return Source.Equals(Other.Source, ESearchCase::IgnoreCase); }
	// Compares contents, not object identity: two texts built separately from "Play" are
	// identical.
	bool IdenticalTo(const FText& Other) const { return EqualTo(Other); }
	bool operator==(const FText& Other) const { return EqualTo(Other); }

private:
	FString Source;
};

// Key is dropped during macro expansion, so entries sharing a key but not their wording stay
// distinct.
#define LOCTEXT(Key, Text) FText::FromString(FString(TEXT(Text)))
#define NSLOCTEXT(Namespace, Key, Text) FText::FromString(FString(TEXT(Text)))
#define INVTEXT(Text) FText::FromString(FString(TEXT(Text)))
