#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Templates/TypeHash.h"

struct FColor;

// Linear-space float colour.
struct FLinearColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 0.f;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	explicit constexpr FLinearColor(EForceInit) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// sRGB-encoded colour to linear (alpha scaled to [0, 1] without the curve).
	FLinearColor(const FColor& Color);
	explicit constexpr FLinearColor(const FVector& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.0f) {}
	explicit constexpr FLinearColor(const FVector4& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(Vector.W) {}

	// Same as FLinearColor(FColor).
	static FLinearColor FromSRGBColor(const FColor& Color);
	// Decodes with a pure 2.2 gamma curve.
	static FLinearColor FromPow22Color(const FColor& Color);

	// Encoded to 8 bits per channel: sRGB curve when bSRGB, then floor(x * 255.999) of the clamped value.
	FColor ToFColor(const bool bSRGB) const;
	// Truncates each channel of the clamped colour to 8 bits, no curve.
	FColor Quantize() const;
	// Rounds each channel of the clamped colour to 8 bits, no curve.
	FColor QuantizeRound() const;

	float& Component(int32 Index)
	{
		check(Index >= 0 && Index < 4);
		switch (Index)
		{
		case 0: return R;
		case 1: return G;
		case 2: return B;
		default: return A;
		}
	}
	float Component(int32 Index) const { return const_cast<FLinearColor*>(this)->Component(Index); }

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	FLinearColor& operator-=(const FLinearColor& C) { R -= C.R; G -= C.G; B -= C.B; A -= C.A; return *this; }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	FLinearColor& operator*=(float Scalar) { R *= Scalar; G *= Scalar; B *= Scalar; A *= Scalar; return *this; }
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	FLinearColor& operator/=(const FLinearColor& C) { R /= C.R; G /= C.G; B /= C.B; A /= C.A; return *this; }
	FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	FLinearColor& operator/=(float Scalar)
	{
		const float InvScalar = 1.0f / Scalar;
		R *= InvScalar;
		G *= InvScalar;
		B *= InvScalar;
		A *= InvScalar;
		return *this;
	}

	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
			FMath::Abs(A - C.A) < Tolerance;
	}

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
			FMath::Clamp(A, InMin, InMax));
	}
	FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	bool IsAlmostBlack() const
	{
		return FMath::Square(R) < DELTA && FMath::Square(G) < DELTA && FMath::Square(B) < DELTA;
	}
	constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	constexpr float ComputeLuminance() const { return GetLuminance(); }
	// Blends toward grey of the same luminance (alpha blends toward 0).
	FLinearColor Desaturate(float Desaturation) const;

	// (R, G, B) read as RGB; result holds hue in degrees [0, 360) in R, saturation in G, value in B.
	FLinearColor LinearRGBToHSV() const;
	// (R, G, B) read as hue in degrees, saturation, value; result is linear RGB.
	FLinearColor HSVToLinearRGB() const;
	static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
	// Fully saturated, full-value colour of random hue, from the shared generator.
	static FLinearColor MakeRandomColor();
	static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);

	// "(R=%f,G=%f,B=%f,A=%f)".
	FString ToString() const;
	// Reads R=, G=, B= and optional A= (default 1).
	bool InitFromString(const FString& InSourceString);

	static float Dist(const FLinearColor& V1, const FLinearColor& V2)
	{
		return FMath::Sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) +
			FMath::Square(V2.A - V1.A));
	}
};

inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

inline constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color.operator*(Scalar);
}

// 8-bit colour, stored B, G, R, A in memory; DWColor() is the packed 0xAARRGGBB value.
struct alignas(4) FColor
{
	union
	{
		struct
		{
			uint8 B, G, R, A;
		};
		uint32 Bits;
	};

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	constexpr FColor() : B(0), G(0), R(0), A(0) {}
	explicit constexpr FColor(EForceInit) : B(0), G(0), R(0), A(0) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// From a packed 0xAARRGGBB value.
	explicit constexpr FColor(uint32 InColor) : Bits(InColor) {}
	constexpr FColor(const FColor& Other) : Bits(Other.Bits) {}
	constexpr FColor& operator=(const FColor& Other)
	{
		Bits = Other.Bits;
		return *this;
	}

	uint32& DWColor() { return Bits; }
	const uint32& DWColor() const { return Bits; }

	bool operator==(const FColor& C) const { return DWColor() == C.DWColor(); }
	bool operator!=(const FColor& C) const { return DWColor() != C.DWColor(); }
	// Per-channel add, saturating at 255.
	void operator+=(const FColor& C)
	{
		R = (uint8)FMath::Min((int32)R + (int32)C.R, 255);
		G = (uint8)FMath::Min((int32)G + (int32)C.G, 255);
		B = (uint8)FMath::Min((int32)B + (int32)C.B, 255);
		A = (uint8)FMath::Min((int32)A + (int32)C.A, 255);
	}

	// Decodes the shared-exponent RGBE encoding (exponent in A).
	FLinearColor FromRGBE() const;
	// Channels / 255 without the sRGB curve.
	FLinearColor ReinterpretAsLinear() const
	{
		return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
	}
	FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }

	uint32 ToPackedARGB() const { return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | ((uint32)B << 0); }
	uint32 ToPackedABGR() const { return ((uint32)A << 24) | ((uint32)B << 16) | ((uint32)G << 8) | ((uint32)R << 0); }
	uint32 ToPackedRGBA() const { return ((uint32)R << 24) | ((uint32)G << 16) | ((uint32)B << 8) | ((uint32)A << 0); }
	uint32 ToPackedBGRA() const { return ((uint32)B << 24) | ((uint32)G << 16) | ((uint32)R << 8) | ((uint32)A << 0); }

	// "(R=%i,G=%i,B=%i,A=%i)".
	FString ToString() const;
	// Reads R=, G=, B= and optional A= (default 255).
	bool InitFromString(const FString& InSourceString);
	// "RRGGBBAA" in upper-case hex.
	FString ToHex() const;
	// "RGB", "RRGGBB" or "RRGGBBAA", optionally after '#'; zero for anything else.
	static FColor FromHex(const FString& HexString);

	static FColor MakeRandomColor();
	// Red at 0, yellow at 0.5, green at 1.
	static FColor MakeRedToGreenColorFromScalar(float Scalar);
};

inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
inline constexpr FColor FColor::Cyan(0, 255, 255);
inline constexpr FColor FColor::Magenta(255, 0, 255);
inline constexpr FColor FColor::Orange(243, 156, 18);
inline constexpr FColor FColor::Purple(169, 7, 228);
inline constexpr FColor FColor::Turquoise(26, 188, 156);
inline constexpr FColor FColor::Silver(189, 195, 199);
inline constexpr FColor FColor::Emerald(46, 204, 113);

inline uint32 GetTypeHash(const FColor& Color)
{
	return Color.DWColor();
}

inline FVector::FVector(const FLinearColor& InColor) : X(InColor.R), Y(InColor.G), Z(InColor.B) {}

inline FVector4::FVector4(const FLinearColor& InColor) : X(InColor.R), Y(InColor.G), Z(InColor.B), W(InColor.A) {}
