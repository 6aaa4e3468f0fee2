/*
 * Converts colours between 8-bit, linear float, HSV and RGBE forms, and blends them. Decoding from
 * 8 bits goes through 256-entry tables built on first use, so a byte can index them without a
 * range check. HSV colours travel in an FLinearColor, with hue in degrees in R, saturation in G
 * and value in B. Alpha is never gamma-encoded.
 */
#include "Math/UnrealMath.h"

#include <array>

namespace
{
	// Linear value of each 8-bit sRGB code, from the exact piecewise sRGB curve.
	const std::array<float, 256>& SRGBToLinearTable()
	{
		static const std::array<float, 256> Table = [] {
			std::array<float, 256> Result{};
			for (int32 i = 0; i < 256; ++i)
			{
				const double C = i / 255.0;
				// The linear piece covers codes 0 to 10, as 10/255 is about 0.039; code 11 is the
				// first on the power curve.
				Result[i] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
			}
			return Result;
		}();
		return Table;
	}

	const std::array<float, 256>& Pow22Table()
	{
		static const std::array<float, 256> Table = [] {
			std::array<float, 256> Result{};
			for (int32 i = 0; i < 256; ++i)
			{
				Result[i] = float(std::pow(i / 255.0, 2.2));
			}
			return Result;
		}();
		return Table;
	}

	float LinearToSRGB(float C)
	{
		return C <= 0.0031308f ? C * 12.92f : FMath::Pow(C, 1.0f / 2.4f) * 1.055f - 0.055f;
	}
}

FLinearColor::FLinearColor(const FColor& Color)
{
	const std::array<float, 256>& Table = SRGBToLinearTable();
	R = Table[Color.R];
	G = Table[Color.G];
	B = Table[Color.B];
	A = float(Color.A) * (1.0f / 255.0f);
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	const std::array<float, 256>& Table = Pow22Table();
	return FLinearColor(Table[Color.R], Table[Color.G], Table[Color.B], float(Color.A) * (1.0f / 255.0f));
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	// Clamping first keeps the power function away from negative input and the later casts within
	// a byte.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);

	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}

	FColor Ret;
	// Scaling by just under 256 gives the 256 codes almost equal shares, and 1.0 still lands on
	// 255. Linear 0.5 becomes 127 without the sRGB curve and 188 with it.
	Ret.A = (uint8)FMath::FloorToInt(FloatA * 255.999f);
	Ret.R = (uint8)FMath::FloorToInt(FloatR * 255.999f);
	Ret.G = (uint8)FMath::FloorToInt(FloatG * 255.999f);
	Ret.B = (uint8)FMath::FloorToInt(FloatB * 255.999f);
	return Ret;
}

FColor FLinearColor::Quantize() const
{
	// Truncates, so 0.999 gives 254.7 and then 254, where QuantizeRound gives 255. Neither applies
	// the sRGB curve.
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(A * 255.f), 0, 255));
}

FColor FLinearColor::QuantizeRound() const
{
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(A * 255.f), 0, 255));
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
	const float Lum = ComputeLuminance();
	// The grey end has the colour's luminance but alpha 0, so alpha fades along with the colour.
	return FMath::Lerp(*this, FLinearColor(Lum, Lum, Lum, 0), Desaturation);
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	// Greys have no hue and get 0, which also avoids dividing by a zero range. Adding 360 before
	// the remainder keeps reds that lean to blue positive: (1, 0, 0.5) gives -30, then 330.
	const float Hue = (RGBMax == RGBMin ? 0.0f
		: RGBMax == R              ? FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f)
		: RGBMax == G              ? (((B - R) / RGBRange) * 60.0f) + 120.0f
		: RGBMax == B              ? (((R - G) / RGBRange) * 60.0f) + 240.0f
		                           : 0.0f);

	const float Saturation = (RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax);
	const float Value = RGBMax;

	return FLinearColor(Hue, Saturation, Value, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;

	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = FMath::FloorToFloat(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	// The four values a channel can take: full, lowest, falling and rising within the sector. Hue
	// 30 at full saturation and value gives {1, 0, 0.5, 0.5}, and row 0 below picks (1, 0.5, 0).
	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	static constexpr int32 RGBSwizzle[6][3] = {
		{0, 3, 1},
		{2, 0, 1},
		{1, 0, 3},
		{1, 2, 0},
		{3, 1, 0},
		{0, 1, 2},
	};
	// Sector of the hue circle; negative and wound hues wrap.
	const int32 Sector = FMath::IsFinite(HDiv60Floor) ? int32(FMath::Fmod(HDiv60Floor, 6.f)) : 0;
	// Adding 6 makes a negative remainder a valid index: hue -30 has floor -1 and uses row 5.
	const int32 SwizzleIndex = (Sector + 6) % 6;

	return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]],
		RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
	// Hue 255 maps to 360 degrees, which wraps to the same red as 0.
	const FLinearColor ColorHSV(float(H) / 255.0f * 360.0f, float(S) / 255.0f, float(V) / 255.0f);
	return ColorHSV.HSVToLinearRGB();
}

FLinearColor FLinearColor::MakeRandomColor()
{
	const uint8 Hue = (uint8)(FMath::FRand() * 255.f);
	return MakeFromHSV8(Hue, 255, 255);
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
	const FLinearColor FromHSV = From.LinearRGBToHSV();
	const FLinearColor ToHSV = To.LinearRGBToHSV();

	float FromHue = FromHSV.R;
	float ToHue = ToHSV.R;

	// Take the short way round the hue circle.
	if (FMath::Abs(FromHue - ToHue) > 180.0f)
	{
		// The smaller hue is raised by a full turn. From 350 to 10, the target becomes 370, and
		// halfway is 360, which the remainder below brings back to 0.
		if (ToHue > FromHue)
		{
			FromHue += 360.0f;
		}
		else
		{
			ToHue += 360.0f;
		}
	}

	float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
	NewHue = FMath::Fmod(NewHue, 360.0f);
	// Progress outside 0 to 1 can push the hue below zero, and the remainder keeps its sign.
	if (NewHue < 0.0f)
	{
		NewHue += 360.0f;
	}

	const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
	const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
	FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();

	const float NewAlpha = FMath::Lerp(From.A, To.A, Progress);
	Interpolated.A = NewAlpha;
	return Interpolated;
}

FLinearColor FColor::FromRGBE() const
{
	// A zero exponent byte marks black in RGBE, whatever the other bytes hold.
	if (A == 0)
	{
		return FLinearColor::Black;
	}
	// The shared exponent is biased by 128: with A at 128 a channel of 255 decodes to 1.0, with
	// 129 to 2.0.
	const float Scale = float(std::ldexp(1 / 255.0, A - 128));
	return FLinearColor(R * Scale, G * Scale, B * Scale, 1.0f);
}

FColor FColor::MakeRandomColor()
{
	return FLinearColor::MakeRandomColor().ToFColor(true);
}

FColor FColor::MakeRedToGreenColorFromScalar(float Scalar)
{
	// Red stays full up to 0.5 and then falls, while green rises until 0.5 and stays. So 0.25
	// gives (255, 127, 0) and 0.5 gives yellow; values outside 0 to 1 end at pure red or green.
	const float RedSclr = FMath::Clamp<float>((1.0f - Scalar) / 0.5f, 0.f, 1.f);
	const float GreenSclr = FMath::Clamp<float>((Scalar / 0.5f), 0.f, 1.f);
	const int32 Red = FMath::TruncToInt(255 * RedSclr);
	const int32 Green = FMath::TruncToInt(255 * GreenSclr);
	return FColor((uint8)Red, (uint8)Green, 0);
}
