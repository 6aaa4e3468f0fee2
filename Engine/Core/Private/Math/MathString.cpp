/*
 * Turns math and colour values into text and, for some of them, back again. The keyed readers
 * share ParseNumber, which searches the whole text for a key such as "X=", so keys may come in any
 * order. Transforms instead use a positional format split on bars and commas. A failed read
 * returns false and leaves a fixed default in the target, except for FTransform, which stays
 * unchanged.
 */
#include "Math/UnrealMath.h"

namespace
{
	// Finds Key (case-insensitive, not preceded by a letter or digit) and reads the number after it.
	bool ParseNumber(const FString& Source, const TCHAR* Key, double& Out)
	{
		const TCHAR* Start = *Source;
		const int32 KeyLen = FCString::Strlen(Key);
		for (const TCHAR* Found = FCString::Stristr(Start, Key); Found; Found = FCString::Stristr(Found + 1, Key))
		{
			// Skips a key that is the tail of a longer word: in "MaxX=3 X=5" the first match is
			// passed over and 5 is read.
			if (Found != Start && FChar::IsAlnum(Found[-1]))
			{
				continue;
			}
			const TCHAR* Value = Found + KeyLen;
			const std::u16string_view Rest(Value);
			size_t Len = 0;
			// Takes the longest run of number characters, so "1.5,G=2" stops at the comma. A blank
			// straight after the key gives an empty run and fails.
			while (Len < Rest.size() && (FChar::IsDigit(Rest[Len]) || Rest[Len] == u'-' || Rest[Len] == u'+' ||
				Rest[Len] == u'.' || Rest[Len] == u'e' || Rest[Len] == u'E'))
			{
				++Len;
			}
			if (Len == 0)
			{
				return false;
			}
			double Parsed = 0.0;
			// The scan checks characters, not their order, so a run like "1-2" gets this far; Out
			// is written only after the parser accepts it.
			if (!LexTryParseString(Parsed, *FString(Value, int32(Len))))
			{
				return false;
			}
			Out = Parsed;
			return true;
		}
		return false;
	}

	bool ParseFloat(const FString& Source, const TCHAR* Key, float& Out)
	{
		double Value = 0.0;
		if (!ParseNumber(Source, Key, Value))
		{
			return false;
		}
		Out = float(Value);
		return true;
	}

	// "x,y,z" with optional blanks.
	bool ParseCommaTriple(const FString& Source, float& A, float& B, float& C)
	{
		TArray<FString> Parts;
		// Keeping empty parts makes "1,,2,3" count as four and fail, instead of collapsing into a
		// valid triple.
		Source.ParseIntoArray(Parts, TEXT(","), false);
		if (Parts.Num() != 3)
		{
			return false;
		}
		float* Outs[3] = {&A, &B, &C};
		// Outputs are filled along the way, so a failure on the third part leaves the first two
		// already written.
		for (int32 i = 0; i < 3; ++i)
		{
			if (!LexTryParseString(*Outs[i], *Parts[i].TrimStartAndEnd()))
			{
				return false;
			}
		}
		return true;
	}

	const TCHAR* BoolText(bool bValue)
	{
		return bValue ? TEXT("true") : TEXT("false");
	}
}

FString FIntPoint::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
}

FString FIntVector::ToString() const
{
	return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z);
}

FString FVector2D::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
}

bool FVector2D::InitFromString(const FString& InSourceString)
{
	X = Y = 0.f;
	// The chain stops at the first missing key, so "X=1.5" alone sets X and then fails; the reset
	// below clears it again.
	const bool bSuccessful = ParseFloat(InSourceString, TEXT("X="), X) && ParseFloat(InSourceString, TEXT("Y="), Y);
	if (!bSuccessful)
	{
		X = Y = 0.f;
	}
	return bSuccessful;
}

FString FVector::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z);
}

bool FVector::InitFromString(const FString& InSourceString)
{
	X = Y = Z = 0.f;
	const bool bSuccessful = ParseFloat(InSourceString, TEXT("X="), X) && ParseFloat(InSourceString, TEXT("Y="), Y) &&
		ParseFloat(InSourceString, TEXT("Z="), Z);
	if (!bSuccessful)
	{
		X = Y = Z = 0.f;
	}
	return bSuccessful;
}

FString FVector4::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W);
}

FString FRotator::ToString() const
{
	return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}

bool FRotator::InitFromString(const FString& InSourceString)
{
	Pitch = Yaw = Roll = 0.f;
	const bool bSuccessful = ParseFloat(InSourceString, TEXT("P="), Pitch) && ParseFloat(InSourceString, TEXT("Y="), Yaw) &&
		ParseFloat(InSourceString, TEXT("R="), Roll);
	if (!bSuccessful)
	{
		Pitch = Yaw = Roll = 0.f;
	}
	return bSuccessful;
}

FString FQuat::ToString() const
{
	return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W);
}

bool FQuat::InitFromString(const FString& InSourceString)
{
	// Parsed aside so that failure can yield identity, since an all-zero quaternion is not a
	// rotation. Components are taken as given, without normalising.
	FQuat Parsed(0.f, 0.f, 0.f, 0.f);
	const bool bSuccessful = ParseFloat(InSourceString, TEXT("X="), Parsed.X) && ParseFloat(InSourceString, TEXT("Y="), Parsed.Y) &&
		ParseFloat(InSourceString, TEXT("Z="), Parsed.Z) && ParseFloat(InSourceString, TEXT("W="), Parsed.W);
	*this = bSuccessful ? Parsed : FQuat::Identity;
	return bSuccessful;
}

FString FMatrix::ToString() const
{
	FString Output;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		Output += FString::Printf(TEXT("[%f %f %f %f] "), M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
	}
	return Output;
}

FString FTransform::ToString() const
{
	const FRotator R(Rotator());
	const FVector T(GetTranslation());
	const FVector S(GetScale3D());
	return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), T.X, T.Y, T.Z, R.Pitch, R.Yaw, R.Roll, S.X, S.Y, S.Z);
}

bool FTransform::InitFromString(const FString& InSourceString)
{
	TArray<FString> ComponentStrings;
	// Empty parts are dropped here, so a trailing bar is tolerated.
	InSourceString.ParseIntoArray(ComponentStrings, TEXT("|"), true);
	if (ComponentStrings.Num() != 3)
	{
		return false;
	}

	// Locals keep the transform untouched when any component is bad.
	FVector ParsedTranslation;
	FRotator ParsedRotation;
	FVector ParsedScale;
	if (!ParseCommaTriple(ComponentStrings[0], ParsedTranslation.X, ParsedTranslation.Y, ParsedTranslation.Z) ||
		!ParseCommaTriple(ComponentStrings[1], ParsedRotation.Pitch, ParsedRotation.Yaw, ParsedRotation.Roll) ||
		!ParseCommaTriple(ComponentStrings[2], ParsedScale.X, ParsedScale.Y, ParsedScale.Z))
	{
		return false;
	}
	SetComponents(FQuat(ParsedRotation), ParsedTranslation, ParsedScale);
	return true;
}

FString FBox::ToString() const
{
	return FString::Printf(TEXT("IsValid=%s, Min=(%s), Max=(%s)"), BoolText(IsValid != 0), Min.ToString(), Max.ToString());
}

FString FBox2D::ToString() const
{
	return FString::Printf(TEXT("bIsValid=%s, Min=(%s), Max=(%s)"), BoolText(bIsValid), Min.ToString(), Max.ToString());
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& InSourceString)
{
	R = G = B = 0.f;
	A = 1.f;
	// Only the three colours are required. If one is missing the result is black with alpha still
	// 1.
	const bool bSuccessful = ParseFloat(InSourceString, TEXT("R="), R) && ParseFloat(InSourceString, TEXT("G="), G) &&
		ParseFloat(InSourceString, TEXT("B="), B);
	if (!bSuccessful)
	{
		R = G = B = 0.f;
		return false;
	}
	ParseFloat(InSourceString, TEXT("A="), A);
	return true;
}

FString FColor::ToString() const
{
	return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
}

// Alpha is optional and defaults to 255. Unlike the linear version, a failed read clears alpha as
// well.
bool FColor::InitFromString(const FString& InSourceString)
{
	double InR = 0, InG = 0, InB = 0, InA = 255;
	const bool bSuccessful = ParseNumber(InSourceString, TEXT("R="), InR) && ParseNumber(InSourceString, TEXT("G="), InG) &&
		ParseNumber(InSourceString, TEXT("B="), InB);
	if (!bSuccessful)
	{
		*this = FColor(0, 0, 0, 0);
		return false;
	}
	ParseNumber(InSourceString, TEXT("A="), InA);
	// Truncates, then clamps: 127.9 becomes 127, 300 becomes 255 and -4 becomes 0.
	const auto ToByte = [](double V) { return (uint8)FMath::Clamp<int32>(FMath::TruncToInt(float(V)), 0, 255); };
	*this = FColor(ToByte(InR), ToByte(InG), ToByte(InB), ToByte(InA));
	return true;
}

FString FColor::ToHex() const
{
	// Red first and alpha last is also the order FromHex reads, so (255, 128, 0, 255) gives
	// FF8000FF and converts back exactly.
	return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

// Accepts three, six or eight digits after an optional #. Bad input returns transparent black,
// which a caller cannot tell from a valid 00000000.
FColor FColor::FromHex(const FString& HexString)
{
	const int32 StartIndex = (!HexString.IsEmpty() && HexString[0] == TCHAR('#')) ? 1 : 0;
	const int32 Digits = HexString.Len() - StartIndex;
	if (Digits != 3 && Digits != 6 && Digits != 8)
	{
		return FColor(0, 0, 0, 0);
	}

	uint8 Nibbles[8];
	for (int32 i = 0; i < Digits; ++i)
	{
		const TCHAR C = HexString[StartIndex + i];
		if (!FChar::IsHexDigit(C))
		{
			return FColor(0, 0, 0, 0);
		}
		Nibbles[i] = uint8(FChar::IsDigit(C) ? C - u'0' : (FChar::ToUpper(C) - u'A' + 10));
	}

	if (Digits == 3)
	{
		// Multiplying by 17 repeats the digit: #F80 has nibbles 15, 8 and 0, giving 255, 136 and
		// 0.
		return FColor(uint8(Nibbles[0] * 17), uint8(Nibbles[1] * 17), uint8(Nibbles[2] * 17), 255);
	}
	const auto Byte = [&Nibbles](int32 i) { return uint8((Nibbles[i] << 4) | Nibbles[i + 1]); };
	return FColor(Byte(0), Byte(2), Byte(4), Digits == 8 ? Byte(6) : uint8(255));
}
