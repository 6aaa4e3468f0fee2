/*
 * Checks the quantized vector types at three levels: the integers they write, the values read
 * back, and their reflection as plain vectors. The helpers pick a type by EKind and run its
 * NetSerialize over in-memory net archives, so one table can drive all four types. The last test
 * sends a whole struct through its struct property and shows that quantization takes place on net
 * archives and not on plain ones.
 */
#include "Engine/NetSerialization.h"
#include "EngineTestTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

// A hit as it would travel to clients.
struct FNetTestHit
{
	DECLARE_STRUCT_BODY(FNetTestHit)
	float Time = 1.f;
	// One member of each quantized type, so a single hit covers the three 12-byte layouts and the
	// 6-byte normal.
	FVector_NetQuantize Location;
	FVector_NetQuantize10 ImpactPoint;
	FVector_NetQuantize100 TraceStart;
	FVector_NetQuantizeNormal ImpactNormal;
	bool bBlockingHit = false;
	FName BoneName;
};

IMPLEMENT_QLX_STRUCT(FNetTestHit, TEXT("/Script/EngineTests"))
{
	Builder.Property(QLX_MEMBER(Time));
	Builder.Property(QLX_MEMBER(Location));
	Builder.Property(QLX_MEMBER(ImpactPoint));
	Builder.Property(QLX_MEMBER(TraceStart));
	Builder.Property(QLX_MEMBER(ImpactNormal));
	Builder.Property(QLX_MEMBER(bBlockingHit));
	Builder.Property(QLX_MEMBER(BoneName));
}

namespace
{
	constexpr float Inf = std::numeric_limits<float>::infinity();
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

	enum class EKind
	{
		Whole,
		Tenths,
		Hundredths,
		Normal
	};

	const char* KindName(EKind Kind)
	{
		switch (Kind)
		{
		case EKind::Whole: return "NetQuantize";
		case EKind::Tenths: return "NetQuantize10";
		case EKind::Hundredths: return "NetQuantize100";
		default: return "NetQuantizeNormal";
		}
	}
	// The value of one written unit. A normal maps 1.0 to 32767, so its step is 1/32767; the
	// others write 1, 10 or 100 units per whole number.
	double StepOf(EKind Kind)
	{
		switch (Kind)
		{
		case EKind::Whole: return 1.0;
		case EKind::Tenths: return 0.1;
		case EKind::Hundredths: return 0.01;
		default: return 1.0 / 32767.0;
		}
	}

	// Works in both directions: the value is copied into the quantized type, serialized, and
	// copied back. When writing, the copy back does not matter; when reading, it delivers the
	// result. The returned flag is the one NetSerialize sets, while its own return value has to be
	// true even for a stream that ends early.
	template <typename T>
	bool Serialize(FArchive& Ar, FVector& Value)
	{
		T Quantized(Value);
		bool bSuccess = false;
		EXPECT_TRUE(Quantized.NetSerialize(Ar, bSuccess));
		Value = Quantized;
		return bSuccess;
	}

	bool SerializeAs(EKind Kind, FArchive& Ar, FVector& Value)
	{
		switch (Kind)
		{
		case EKind::Whole: return Serialize<FVector_NetQuantize>(Ar, Value);
		case EKind::Tenths: return Serialize<FVector_NetQuantize10>(Ar, Value);
		case EKind::Hundredths: return Serialize<FVector_NetQuantize100>(Ar, Value);
		default: return Serialize<FVector_NetQuantizeNormal>(Ar, Value);
		}
	}

	// Value is taken by copy because Serialize assigns to it. Clamped and NaN inputs must succeed
	// here too: clamping is not reported as a failure.
	TArray<uint8> Write(EKind Kind, FVector Value)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer.SetIsNetArchive(true);
		EXPECT_TRUE(SerializeAs(Kind, Writer, Value));
		return Bytes;
	}

	// The components as written, read by the documented layout.
	TArray<int64> Components(EKind Kind, const TArray<uint8>& Bytes)
	{
		const int32 Width = Kind == EKind::Normal ? 2 : 4;
		TArray<int64> Out;
		// A trailing partial component would be skipped silently, so callers compare the byte
		// count first.
		for (int32 Pos = 0; Pos + Width <= Bytes.Num(); Pos += Width)
		{
			if (Width == 2)
			{
				int16 V;
				std::memcpy(&V, Bytes.GetData() + Pos, 2);
				Out.Add(V);
			}
			else
			{
				int32 V;
				std::memcpy(&V, Bytes.GetData() + Pos, 4);
				Out.Add(V);
			}
		}
		return Out;
	}

	// Returns false when the stream ends early. Out then has to keep its old value, which relies
	// on NetSerialize leaving its vector alone on failure.
	bool Read(EKind Kind, const TArray<uint8>& Bytes, FVector& Out)
	{
		FMemoryReader Reader(Bytes);
		Reader.SetIsNetArchive(true);
		return SerializeAs(Kind, Reader, Out);
	}
}

TEST(NetQuantize, ComponentsRoundToTheStepAndClampAtTheRange)
{
	// Written is the expected integer: value times units, rounded, then held to the range. For
	// example 0.70710678 as a normal is 23169.77 units and becomes 23170, and 2.2e7 in hundredths
	// is 2.2e9, beyond int32, and becomes MAX_int32. Normals clamp to -32767 and not to -32768, so
	// both signs reach the same length.
	const struct
	{
		EKind Kind;
		float Value;
		int64 Written;
		// Set where the value read back cannot be near the input, which includes NaN written as 0.
		// It turns off the tolerance check below. -2^31 is not clamped because int32 holds it
		// exactly, while +2^31 is one too large.
		bool bClamped;
	} Rows[] = {
		{EKind::Whole, 0.f, 0, false},
		{EKind::Whole, 1.4f, 1, false},
		{EKind::Whole, 1.5f, 2, false},
		{EKind::Whole, 2.5f, 3, false}, // halves away from zero, not to even
		{EKind::Whole, -1.5f, -2, false},
		{EKind::Whole, -0.4f, 0, false},
		{EKind::Whole, -0.6f, -1, false},
		{EKind::Whole, 0.49999997f, 0, false}, // just below a half: a float "+ 0.5 then floor" gives 1
		{EKind::Whole, 123456.7f, 123457, false},
		{EKind::Whole, 2147483520.f, 2147483520, false}, // the largest float below 2^31
		{EKind::Whole, 2147483648.f, MAX_int32, true},
		{EKind::Whole, 3e9f, MAX_int32, true},
		{EKind::Whole, -2147483648.f, MIN_int32, false},
		{EKind::Whole, -3e9f, MIN_int32, true},
		{EKind::Whole, Inf, MAX_int32, true},
		{EKind::Whole, -Inf, MIN_int32, true},
		{EKind::Whole, NaN, 0, true},
		{EKind::Tenths, 0.05f, 1, false}, // 0.0500000007
		{EKind::Tenths, 0.35f, 3, false}, // 0.3499999940: a float product rounds up to 3.5
		{EKind::Tenths, 0.25f, 3, false},
		{EKind::Tenths, -0.25f, -3, false},
		{EKind::Tenths, -12.34f, -123, false},
		{EKind::Tenths, 1234.56f, 12346, false},
		{EKind::Tenths, 2e8f, 2000000000, false},
		{EKind::Tenths, 3e8f, MAX_int32, true},
		{EKind::Tenths, -3e8f, MIN_int32, true},
		{EKind::Tenths, NaN, 0, true},
		{EKind::Hundredths, 0.01f, 1, false},
		{EKind::Hundredths, 0.005f, 0, false}, // 0.0049999999
		{EKind::Hundredths, 0.015f, 1, false}, // 0.0149999997
		{EKind::Hundredths, 0.125f, 13, false},
		{EKind::Hundredths, -0.125f, -13, false},
		{EKind::Hundredths, 98765.43f, 9876543, false},
		{EKind::Hundredths, 1e7f, 1000000000, false},
		{EKind::Hundredths, 2.2e7f, MAX_int32, true},
		{EKind::Hundredths, -2.2e7f, MIN_int32, true},
		{EKind::Hundredths, -Inf, MIN_int32, true},
		{EKind::Normal, 0.f, 0, false},
		{EKind::Normal, 1.f, 32767, false},
		{EKind::Normal, -1.f, -32767, false},
		{EKind::Normal, 0.5f, 16384, false}, // 16383.5
		{EKind::Normal, -0.5f, -16384, false},
		{EKind::Normal, 0.70710678f, 23170, false},
		{EKind::Normal, 1.5f, 32767, true},
		{EKind::Normal, -7.f, -32767, true},
		{EKind::Normal, Inf, 32767, true},
		{EKind::Normal, NaN, 0, true},
	};
	for (const auto& Row : Rows)
	{
		const FString Where = FString::Printf(TEXT("%s %.9g"), UTF8_TO_TCHAR(KindName(Row.Kind)), Row.Value);
		// The row's value in each component, beside plain neighbours.
		const FVector Inputs[] = {FVector(Row.Value, 0.f, 0.f), FVector(-0.f, Row.Value, 0.f), FVector(0.f, 0.f, Row.Value)};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const TArray<uint8> Bytes = Write(Row.Kind, Inputs[Axis]);
			ASSERT_EQ(Bytes.Num(), Row.Kind == EKind::Normal ? 6 : 12) << Where;
			// The neighbours must write 0, including the -0 that stands before the Y value.
			TArray<int64> Expected = {0, 0, 0};
			Expected[Axis] = Row.Written;
			EXPECT_EQ(Components(Row.Kind, Bytes), Expected) << Where << " axis " << Axis;
			EXPECT_EQ(Write(Row.Kind, Inputs[Axis]), Bytes) << Where << ": the same value, the same bytes";

			// Starts away from zero, so a component the reader skipped would not pass for a zero
			// that was read.
			FVector Back(9.f);
			ASSERT_TRUE(Read(Row.Kind, Bytes, Back)) << Where;
			const float Got = Axis == 0 ? Back.X : Axis == 1 ? Back.Y : Back.Z;
			const double Step = StepOf(Row.Kind);
			// Multiplied in double and narrowed once, and compared exactly. A clamped 2147483647
			// therefore reads back as 2147483648, the nearest float.
			EXPECT_EQ(static_cast<double>(Got), static_cast<float>(Row.Written * Step)) << Where;
			if (!Row.bClamped)
			{
				// Half a step, plus the float's own rounding of the result.
				const double Tolerance = Step / 2 + std::fabs(static_cast<double>(Row.Value)) * FLT_EPSILON;
				// The bound can be met exactly: 2.5 in whole steps is written as 3 and comes back
				// half a step away.
				EXPECT_LE(std::fabs(static_cast<double>(Got) - Row.Value), Tolerance) << Where;
				EXPECT_EQ(Write(Row.Kind, Back), Bytes) << Where << ": a read value writes the same bytes";
			}
		}
	}
}

TEST(NetQuantize, ARaggedStreamFailsAndLeavesTheValue)
{
	for (const EKind Kind : {EKind::Whole, EKind::Tenths, EKind::Hundredths, EKind::Normal})
	{
		const TArray<uint8> Bytes = Write(Kind, FVector(0.5f, -0.25f, 0.75f));
		// Tries each shorter length, from an empty stream to one byte missing. Cuts at a component
		// boundary matter most: whole components have been read by then, and still none may reach
		// the caller's vector.
		for (int32 Cut = 0; Cut < Bytes.Num(); ++Cut)
		{
			TArray<uint8> Short(Bytes.GetData(), Cut);
			FVector Value(3.f, 4.f, 5.f);
			EXPECT_FALSE(Read(Kind, Short, Value)) << KindName(Kind) << " cut " << Cut;
			EXPECT_EQ(Value, FVector(3.f, 4.f, 5.f)) << KindName(Kind) << " cut " << Cut;
		}
	}

	// A normal's -32768, never written, reads as -1.
	const TArray<uint8> Low = {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F};
	FVector Normal;
	// The bytes are little-endian int16 values: -32768, 0 and 32767. Dividing -32768 by 32767
	// would give slightly less than -1, so the reader has to hold it at -1.
	ASSERT_TRUE(Read(EKind::Normal, Low, Normal));
	EXPECT_EQ(Normal, FVector(-1.f, 0.f, 1.f));
}

TEST(NetQuantize, ReflectedAsVectorsOfTheEnginePackage)
{
	const struct
	{
		const TCHAR* Path;
		UScriptStruct* Struct;
	} Rows[] = {
		{TEXT("/Script/Engine.Vector_NetQuantize"), FVector_NetQuantize::StaticStruct()},
		{TEXT("/Script/Engine.Vector_NetQuantize10"), FVector_NetQuantize10::StaticStruct()},
		{TEXT("/Script/Engine.Vector_NetQuantize100"), FVector_NetQuantize100::StaticStruct()},
		{TEXT("/Script/Engine.Vector_NetQuantizeNormal"), FVector_NetQuantizeNormal::StaticStruct()},
	};
	UScriptStruct* Vector = TBaseStructure<FVector>::Get();
	for (const auto& Row : Rows)
	{
		const FString Where(Row.Path);
		ASSERT_EQ(FindStructByName(Row.Path), Row.Struct) << Where;
		EXPECT_EQ(Row.Struct->GetSuperStruct(), Vector) << Where;
		EXPECT_TRUE(Row.Struct->IsChildOf(Vector)) << Where;
		EXPECT_TRUE(Row.Struct->GetOwnProperties().IsEmpty()) << Where;
		EXPECT_EQ(Row.Struct->GetProperties(), Vector->GetProperties()) << Where;
		// The equal size and the shared property list are what allow a plain FVector to be passed
		// to these structs below.
		EXPECT_EQ(Row.Struct->GetStructureSize(), static_cast<int32>(sizeof(FVector))) << Where;
		EXPECT_TRUE(Row.Struct->HasNetSerializer()) << Where;

		FVector Value(1.f, -2.5f, 0.125f);
		FString Text;
		Row.Struct->ExportText(Text, &Value, nullptr, nullptr, PPF_None);
		EXPECT_EQ(Text, TEXT("(X=1.000000,Y=-2.500000,Z=0.125000)")) << Where;
	}
	// The base vector has no serializer of its own for the net, so quantizing comes from choosing
	// one of the derived types.
	EXPECT_FALSE(Vector->HasNetSerializer());
}

TEST(NetQuantize, AHitThroughItsStructPropertyIsQuantizedOnlyOnNetArchives)
{
	FNetTestHit Source;
	Source.Time = 0.375f;
	Source.Location = FVector(100.4f, -200.6f, 3.f);
	Source.ImpactPoint = FVector(1.26f, 2.f, -3.04f);
	Source.TraceStart = FVector(0.123f, -45.678f, 9.999f);
	Source.ImpactNormal = FVector(0.f, 0.6f, -0.8f);
	Source.bBlockingHit = true;
	Source.BoneName = FName(TEXT("head"));

	// The tail is 14 bytes in both cases. Plain adds four vectors of 12 bytes for 62; net adds
	// three of 12 and a normal of 6 for 56.
	const int32 Tail = 4 + 1 + (4 + 5); // time, bool as a byte, "head"
	const struct
	{
		const char* Name;
		bool bNet;
		int32 Size;
	} Rows[] = {
		{"plain", false, Tail + 4 * 12},
		{"net", true, Tail + 3 * 12 + 6},
	};
	// Built by hand so that the hit is serialized through reflection, as a property would be, and
	// not by calling NetSerialize on its members.
	FStructProperty Prop(FName(TEXT("Hit")), 0, CPF_None, FNetTestHit::StaticStruct(), sizeof(FNetTestHit), alignof(FNetTestHit));
	for (const auto& Row : Rows)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer.SetIsNetArchive(Row.bNet);
		Prop.SerializeItem(Writer, &Source);
		ASSERT_FALSE(Writer.IsError()) << Row.Name;
		EXPECT_EQ(Bytes.Num(), Row.Size) << Row.Name;

		FNetTestHit Copy;
		FMemoryReader Reader(Bytes);
		Reader.SetIsNetArchive(Row.bNet);
		Prop.SerializeItem(Reader, &Copy);
		ASSERT_FALSE(Reader.IsError()) << Row.Name;
		EXPECT_TRUE(Reader.AtEnd()) << Row.Name;
		EXPECT_EQ(Copy.Time, Source.Time) << Row.Name;
		EXPECT_EQ(Copy.bBlockingHit, Source.bBlockingHit) << Row.Name;
		EXPECT_EQ(Copy.BoneName, Source.BoneName) << Row.Name;
		if (!Row.bNet)
		{
			// Without the net flag the members travel as full floats, so exact equality is
			// required.
			EXPECT_EQ(Copy.Location, Source.Location);
			EXPECT_EQ(Copy.ImpactPoint, Source.ImpactPoint);
			EXPECT_EQ(Copy.TraceStart, Source.TraceStart);
			EXPECT_EQ(Copy.ImpactNormal, Source.ImpactNormal);
			continue;
		}
		// Each member rounds by its own step: -200.6 becomes -201, 1.26 is 12.6 tenths and becomes
		// 13, and 9.999 is 999.9 hundredths and becomes 1000, read as 10.
		EXPECT_EQ(Copy.Location, FVector(100.f, -201.f, 3.f));
		EXPECT_EQ(Copy.ImpactPoint, FVector(1.3f, 2.f, -3.f));
		EXPECT_EQ(Copy.TraceStart, FVector(0.12f, -45.68f, 10.f));
		// Half a step is the largest rounding error. 0.6 is 19660.2 units and is sent as 19660;
		// -0.8 is -26213.6 and is sent as -26214.
		EXPECT_TRUE(Copy.ImpactNormal.Equals(Source.ImpactNormal, 0.5f / 32767.f)) << Copy.ImpactNormal.ToString();
		EXPECT_NE(Copy.ImpactNormal, Source.ImpactNormal) << "0.6 is no multiple of 1/32767";
	}
}
