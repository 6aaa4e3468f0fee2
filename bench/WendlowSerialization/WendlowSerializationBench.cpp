// The save library against references in the same run:
//   the tagged stream of an object of 100 properties (Serialize, ApplySerialization)
//   against a hand-written binary writer and reader of the same fields and
//   against memcpy of the same number of bytes;
//   the compressed form of a record (plain form, then zlib blocks) against raw
//   zlib compress2 and uncompress of the same plain form, in memory and to a file.

#include "Misc/Compression.h"
#include "Misc/FileHelper.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "UObject/CoreStructs.h"
#include "WendlowSaveFileForms.h"
#include "WendlowSerialization.h"
#include "WendlowSerializationBPLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <unistd.h>
#include <zlib.h>

// An object of 100 properties, every one away from its default when filled.
class UBenchSaveSample : public UObject
{
	// The fields are 40 int32, 20 float, 10 double, 10 FString, 8 FName, 6 bool and 6 FVector,
	// which makes the 100. Three places name each of them and have to change together with this
	// list: the property registration, Fill and HandWritten.
	DECLARE_CLASS_BODY(UBenchSaveSample, UObject)
public:
	int32 I00 = 0;
	int32 I01 = 0;
	int32 I02 = 0;
	int32 I03 = 0;
	int32 I04 = 0;
	int32 I05 = 0;
	int32 I06 = 0;
	int32 I07 = 0;
	int32 I08 = 0;
	int32 I09 = 0;
	int32 I10 = 0;
	int32 I11 = 0;
	int32 I12 = 0;
	int32 I13 = 0;
	int32 I14 = 0;
	int32 I15 = 0;
	int32 I16 = 0;
	int32 I17 = 0;
	int32 I18 = 0;
	int32 I19 = 0;
	int32 I20 = 0;
	int32 I21 = 0;
	int32 I22 = 0;
	int32 I23 = 0;
	int32 I24 = 0;
	int32 I25 = 0;
	int32 I26 = 0;
	int32 I27 = 0;
	int32 I28 = 0;
	int32 I29 = 0;
	int32 I30 = 0;
	int32 I31 = 0;
	int32 I32 = 0;
	int32 I33 = 0;
	int32 I34 = 0;
	int32 I35 = 0;
	int32 I36 = 0;
	int32 I37 = 0;
	int32 I38 = 0;
	int32 I39 = 0;
	float F00 = 0.f;
	float F01 = 0.f;
	float F02 = 0.f;
	float F03 = 0.f;
	float F04 = 0.f;
	float F05 = 0.f;
	float F06 = 0.f;
	float F07 = 0.f;
	float F08 = 0.f;
	float F09 = 0.f;
	float F10 = 0.f;
	float F11 = 0.f;
	float F12 = 0.f;
	float F13 = 0.f;
	float F14 = 0.f;
	float F15 = 0.f;
	float F16 = 0.f;
	float F17 = 0.f;
	float F18 = 0.f;
	float F19 = 0.f;
	double D0 = 0.0;
	double D1 = 0.0;
	double D2 = 0.0;
	double D3 = 0.0;
	double D4 = 0.0;
	double D5 = 0.0;
	double D6 = 0.0;
	double D7 = 0.0;
	double D8 = 0.0;
	double D9 = 0.0;
	FString S0;
	FString S1;
	FString S2;
	FString S3;
	FString S4;
	FString S5;
	FString S6;
	FString S7;
	FString S8;
	FString S9;
	FName N0;
	FName N1;
	FName N2;
	FName N3;
	FName N4;
	FName N5;
	FName N6;
	FName N7;
	bool B0 = false;
	bool B1 = false;
	bool B2 = false;
	bool B3 = false;
	bool B4 = false;
	bool B5 = false;
	FVector V0;
	FVector V1;
	FVector V2;
	FVector V3;
	FVector V4;
	FVector V5;
};

IMPLEMENT_QLX_CLASS(UBenchSaveSample, TEXT("/Script/WendlowSerializationBench"), CLASS_None, nullptr)
{
	// Registration is what makes a field a property of the class. A field left out here would
	// still go through HandWritten, and the tagged and hand-written benchmarks would no longer
	// cover the same data.
	Builder.Property(QLX_MEMBER(I00));
	Builder.Property(QLX_MEMBER(I01));
	Builder.Property(QLX_MEMBER(I02));
	Builder.Property(QLX_MEMBER(I03));
	Builder.Property(QLX_MEMBER(I04));
	Builder.Property(QLX_MEMBER(I05));
	Builder.Property(QLX_MEMBER(I06));
	Builder.Property(QLX_MEMBER(I07));
	Builder.Property(QLX_MEMBER(I08));
	Builder.Property(QLX_MEMBER(I09));
	Builder.Property(QLX_MEMBER(I10));
	Builder.Property(QLX_MEMBER(I11));
	Builder.Property(QLX_MEMBER(I12));
	Builder.Property(QLX_MEMBER(I13));
	Builder.Property(QLX_MEMBER(I14));
	Builder.Property(QLX_MEMBER(I15));
	Builder.Property(QLX_MEMBER(I16));
	Builder.Property(QLX_MEMBER(I17));
	Builder.Property(QLX_MEMBER(I18));
	Builder.Property(QLX_MEMBER(I19));
	Builder.Property(QLX_MEMBER(I20));
	Builder.Property(QLX_MEMBER(I21));
	Builder.Property(QLX_MEMBER(I22));
	Builder.Property(QLX_MEMBER(I23));
	Builder.Property(QLX_MEMBER(I24));
	Builder.Property(QLX_MEMBER(I25));
	Builder.Property(QLX_MEMBER(I26));
	Builder.Property(QLX_MEMBER(I27));
	Builder.Property(QLX_MEMBER(I28));
	Builder.Property(QLX_MEMBER(I29));
	Builder.Property(QLX_MEMBER(I30));
	Builder.Property(QLX_MEMBER(I31));
	Builder.Property(QLX_MEMBER(I32));
	Builder.Property(QLX_MEMBER(I33));
	Builder.Property(QLX_MEMBER(I34));
	Builder.Property(QLX_MEMBER(I35));
	Builder.Property(QLX_MEMBER(I36));
	Builder.Property(QLX_MEMBER(I37));
	Builder.Property(QLX_MEMBER(I38));
	Builder.Property(QLX_MEMBER(I39));
	Builder.Property(QLX_MEMBER(F00));
	Builder.Property(QLX_MEMBER(F01));
	Builder.Property(QLX_MEMBER(F02));
	Builder.Property(QLX_MEMBER(F03));
	Builder.Property(QLX_MEMBER(F04));
	Builder.Property(QLX_MEMBER(F05));
	Builder.Property(QLX_MEMBER(F06));
	Builder.Property(QLX_MEMBER(F07));
	Builder.Property(QLX_MEMBER(F08));
	Builder.Property(QLX_MEMBER(F09));
	Builder.Property(QLX_MEMBER(F10));
	Builder.Property(QLX_MEMBER(F11));
	Builder.Property(QLX_MEMBER(F12));
	Builder.Property(QLX_MEMBER(F13));
	Builder.Property(QLX_MEMBER(F14));
	Builder.Property(QLX_MEMBER(F15));
	Builder.Property(QLX_MEMBER(F16));
	Builder.Property(QLX_MEMBER(F17));
	Builder.Property(QLX_MEMBER(F18));
	Builder.Property(QLX_MEMBER(F19));
	Builder.Property(QLX_MEMBER(D0));
	Builder.Property(QLX_MEMBER(D1));
	Builder.Property(QLX_MEMBER(D2));
	Builder.Property(QLX_MEMBER(D3));
	Builder.Property(QLX_MEMBER(D4));
	Builder.Property(QLX_MEMBER(D5));
	Builder.Property(QLX_MEMBER(D6));
	Builder.Property(QLX_MEMBER(D7));
	Builder.Property(QLX_MEMBER(D8));
	Builder.Property(QLX_MEMBER(D9));
	Builder.Property(QLX_MEMBER(S0));
	Builder.Property(QLX_MEMBER(S1));
	Builder.Property(QLX_MEMBER(S2));
	Builder.Property(QLX_MEMBER(S3));
	Builder.Property(QLX_MEMBER(S4));
	Builder.Property(QLX_MEMBER(S5));
	Builder.Property(QLX_MEMBER(S6));
	Builder.Property(QLX_MEMBER(S7));
	Builder.Property(QLX_MEMBER(S8));
	Builder.Property(QLX_MEMBER(S9));
	Builder.Property(QLX_MEMBER(N0));
	Builder.Property(QLX_MEMBER(N1));
	Builder.Property(QLX_MEMBER(N2));
	Builder.Property(QLX_MEMBER(N3));
	Builder.Property(QLX_MEMBER(N4));
	Builder.Property(QLX_MEMBER(N5));
	Builder.Property(QLX_MEMBER(N6));
	Builder.Property(QLX_MEMBER(N7));
	Builder.Property(QLX_MEMBER(B0));
	Builder.Property(QLX_MEMBER(B1));
	Builder.Property(QLX_MEMBER(B2));
	Builder.Property(QLX_MEMBER(B3));
	Builder.Property(QLX_MEMBER(B4));
	Builder.Property(QLX_MEMBER(B5));
	Builder.Property(QLX_MEMBER(V0));
	Builder.Property(QLX_MEMBER(V1));
	Builder.Property(QLX_MEMBER(V2));
	Builder.Property(QLX_MEMBER(V3));
	Builder.Property(QLX_MEMBER(V4));
	Builder.Property(QLX_MEMBER(V5));
}

namespace
{
	using Lib = UWendlowSerializationBPLibrary;

	// Most values derive from the field's position among the 100, counted from 0, so neighbours
	// differ and a mixed-up field shows.
	void Fill(UBenchSaveSample& O)
	{
	// Position times 7919 plus 1: I02 is 2 * 7919 + 1 = 15839 and I39 is 39 * 7919 + 1 = 308842.
	// The added 1 keeps I00 away from its default of 0.
	O.I00 = 1;
	O.I01 = 7920;
	O.I02 = 15839;
	O.I03 = 23758;
	O.I04 = 31677;
	O.I05 = 39596;
	O.I06 = 47515;
	O.I07 = 55434;
	O.I08 = 63353;
	O.I09 = 71272;
	O.I10 = 79191;
	O.I11 = 87110;
	O.I12 = 95029;
	O.I13 = 102948;
	O.I14 = 110867;
	O.I15 = 118786;
	O.I16 = 126705;
	O.I17 = 134624;
	O.I18 = 142543;
	O.I19 = 150462;
	O.I20 = 158381;
	O.I21 = 166300;
	O.I22 = 174219;
	O.I23 = 182138;
	O.I24 = 190057;
	O.I25 = 197976;
	O.I26 = 205895;
	O.I27 = 213814;
	O.I28 = 221733;
	O.I29 = 229652;
	O.I30 = 237571;
	O.I31 = 245490;
	O.I32 = 253409;
	O.I33 = 261328;
	O.I34 = 269247;
	O.I35 = 277166;
	O.I36 = 285085;
	O.I37 = 293004;
	O.I38 = 300923;
	O.I39 = 308842;
	// The floats go on at position 40 with a quarter added. Quarters are exact in binary, so no
	// rounding enters the values.
	O.F00 = 40.25f;
	O.F01 = 41.25f;
	O.F02 = 42.25f;
	O.F03 = 43.25f;
	O.F04 = 44.25f;
	O.F05 = 45.25f;
	O.F06 = 46.25f;
	O.F07 = 47.25f;
	O.F08 = 48.25f;
	O.F09 = 49.25f;
	O.F10 = 50.25f;
	O.F11 = 51.25f;
	O.F12 = 52.25f;
	O.F13 = 53.25f;
	O.F14 = 54.25f;
	O.F15 = 55.25f;
	O.F16 = 56.25f;
	O.F17 = 57.25f;
	O.F18 = 58.25f;
	O.F19 = 59.25f;
	// Positions 60 to 69 with an eighth added, again exact in binary.
	O.D0 = 60.125;
	O.D1 = 61.125;
	O.D2 = 62.125;
	O.D3 = 63.125;
	O.D4 = 64.125;
	O.D5 = 65.125;
	O.D6 = 66.125;
	O.D7 = 67.125;
	O.D8 = 68.125;
	O.D9 = 69.125;
	// The text carries both position and field name: S0 becomes "value 70 of S0", 14 characters,
	// and the other nine have the same length.
	O.S0 = FString::Printf(TEXT("value %d of %s"), 70, TEXT("S0"));
	O.S1 = FString::Printf(TEXT("value %d of %s"), 71, TEXT("S1"));
	O.S2 = FString::Printf(TEXT("value %d of %s"), 72, TEXT("S2"));
	O.S3 = FString::Printf(TEXT("value %d of %s"), 73, TEXT("S3"));
	O.S4 = FString::Printf(TEXT("value %d of %s"), 74, TEXT("S4"));
	O.S5 = FString::Printf(TEXT("value %d of %s"), 75, TEXT("S5"));
	O.S6 = FString::Printf(TEXT("value %d of %s"), 76, TEXT("S6"));
	O.S7 = FString::Printf(TEXT("value %d of %s"), 77, TEXT("S7"));
	O.S8 = FString::Printf(TEXT("value %d of %s"), 78, TEXT("S8"));
	O.S9 = FString::Printf(TEXT("value %d of %s"), 79, TEXT("S9"));
	O.N0 = FName(*FString::Printf(TEXT("Name_%d"), 80));
	O.N1 = FName(*FString::Printf(TEXT("Name_%d"), 81));
	O.N2 = FName(*FString::Printf(TEXT("Name_%d"), 82));
	O.N3 = FName(*FString::Printf(TEXT("Name_%d"), 83));
	O.N4 = FName(*FString::Printf(TEXT("Name_%d"), 84));
	O.N5 = FName(*FString::Printf(TEXT("Name_%d"), 85));
	O.N6 = FName(*FString::Printf(TEXT("Name_%d"), 86));
	O.N7 = FName(*FString::Printf(TEXT("Name_%d"), 87));
	// A bool has one value other than its default, so positions 88 to 93 are all true.
	O.B0 = true;
	O.B1 = true;
	O.B2 = true;
	O.B3 = true;
	O.B4 = true;
	O.B5 = true;
	// X is the position and Y its negative less a half, so V0 at position 94 gets 94 and -94.5. Z
	// is the same in all six.
	O.V0 = FVector(94.f, -94.5f, 2.f);
	O.V1 = FVector(95.f, -95.5f, 2.f);
	O.V2 = FVector(96.f, -96.5f, 2.f);
	O.V3 = FVector(97.f, -97.5f, 2.f);
	O.V4 = FVector(98.f, -98.5f, 2.f);
	O.V5 = FVector(99.f, -99.5f, 2.f);
	}

	// The same fields in the same order, written and read by hand.
	void HandWritten(FArchive& Ar, UBenchSaveSample& O) { Ar << O.I00 << O.I01 << O.I02 << O.I03 << O.I04 << O.I05 << O.I06 << O.I07 << O.I08 << O.I09 << O.I10 << O.I11 << O.I12 << O.I13 << O.I14 << O.I15 << O.I16 << O.I17 << O.I18 << O.I19 << O.I20 << O.I21 << O.I22 << O.I23 << O.I24 << O.I25 << O.I26 << O.I27 << O.I28 << O.I29 << O.I30 << O.I31 << O.I32 << O.I33 << O.I34 << O.I35 << O.I36 << O.I37 << O.I38 << O.I39 << O.F00 << O.F01 << O.F02 << O.F03 << O.F04 << O.F05 << O.F06 << O.F07 << O.F08 << O.F09 << O.F10 << O.F11 << O.F12 << O.F13 << O.F14 << O.F15 << O.F16 << O.F17 << O.F18 << O.F19 << O.D0 << O.D1 << O.D2 << O.D3 << O.D4 << O.D5 << O.D6 << O.D7 << O.D8 << O.D9 << O.S0 << O.S1 << O.S2 << O.S3 << O.S4 << O.S5 << O.S6 << O.S7 << O.S8 << O.S9 << O.N0 << O.N1 << O.N2 << O.N3 << O.N4 << O.N5 << O.N6 << O.N7 << O.B0 << O.B1 << O.B2 << O.B3 << O.B4 << O.B5 << O.V0 << O.V1 << O.V2 << O.V3 << O.V4 << O.V5; }

	UBenchSaveSample* MakeSample()
	{
		// The root set keeps a collection from freeing the sample, which the benchmarks hold only
		// through a plain pointer.
		UBenchSaveSample* O = NewObject<UBenchSaveSample>();
		O->AddToRoot();
		Fill(*O);
		return O;
	}

	void SetRates(benchmark::State& State, int64 BytesEach)
	{
		// One pass of the loop is one item. BytesEach is the size handled in one pass, so 1000
		// passes over 3000 bytes are reported as 3,000,000 bytes.
		State.SetItemsProcessed(State.iterations());
		State.SetBytesProcessed(State.iterations() * BytesEach);
	}

	void BM_TaggedSerialize(benchmark::State& State)
	{
		UBenchSaveSample* O = MakeSample();
		TArray<uint8> Bytes;
		// Only the loop is timed. The library may call the whole function several times with
		// different iteration counts, so the setup above can run more than once.
		for (auto _ : State)
		{
			Lib::Serialize(Bytes, O);
			benchmark::DoNotOptimize(Bytes.GetData());
		}
		// Read after the loop, when Bytes holds the stream of the last pass.
		SetRates(State, Bytes.Num());
		// The tagged and the hand-written form differ in size, so their byte rates are not
		// directly comparable. Items per second compares the work, and this counter shows the size
		// behind it.
		State.counters["bytes"] = Bytes.Num();
	}
	// This only registers the function, during static initialization. It runs later from
	// RunSpecifiedBenchmarks, after main has registered the reflected classes that MakeSample
	// needs.
	BENCHMARK(BM_TaggedSerialize);

	void BM_HandWrittenWrite(benchmark::State& State)
	{
		UBenchSaveSample* O = MakeSample();
		TArray<uint8> Bytes;
		for (auto _ : State)
		{
			// Reset empties the array but keeps its memory, so passes after the first do not pay
			// for growing it again.
			Bytes.Reset();
			FMemoryWriter Writer(Bytes, true);
			// The archive decides the direction of operator<<: a writer stores the fields, and the
			// reader in BM_HandWrittenRead loads them through this same function. Nothing in the
			// call chain names a field, so the shared order is what matches bytes to fields.
			HandWritten(Writer, *O);
			benchmark::DoNotOptimize(Bytes.GetData());
		}
		SetRates(State, Bytes.Num());
		State.counters["bytes"] = Bytes.Num();
	}
	BENCHMARK(BM_HandWrittenWrite);

	void BM_TaggedApply(benchmark::State& State)
	{
		UBenchSaveSample* Source = MakeSample();
		TArray<uint8> Bytes;
		Lib::Serialize(Bytes, Source);
		// The target starts from the class defaults, so the values compared after the loop can
		// only have come from the stream.
		UBenchSaveSample* Target = NewObject<UBenchSaveSample>();
		Target->AddToRoot();
		for (auto _ : State)
		{
			Lib::ApplySerialization(Bytes, Target);
			benchmark::DoNotOptimize(Target->I39);
		}
		// Checked outside the timing, on the last int32 and the last string. Equals is asked for
		// case sensitivity because FString's == ignores case. A mismatch marks the run as failed
		// instead of reporting a speed for wrong results.
		if (Target->I39 != Source->I39 || !Target->S9.Equals(Source->S9, ESearchCase::CaseSensitive)) State.SkipWithError("values differ");
		SetRates(State, Bytes.Num());
	}
	BENCHMARK(BM_TaggedApply);

	void BM_HandWrittenRead(benchmark::State& State)
	{
		UBenchSaveSample* Source = MakeSample();
		TArray<uint8> Bytes;
		{
			// The inner scope ends the writer before any reader opens the same bytes.
			FMemoryWriter Writer(Bytes, true);
			HandWritten(Writer, *Source);
		}
		UBenchSaveSample* Target = NewObject<UBenchSaveSample>();
		Target->AddToRoot();
		for (auto _ : State)
		{
			// A new reader each pass starts at offset 0 again; one kept across passes would stand
			// at the end of the bytes after the first.
			FMemoryReader Reader(Bytes, true);
			HandWritten(Reader, *Target);
			benchmark::DoNotOptimize(Target->I39);
		}
		// This is the size of the hand-written form, not that of the tagged stream BM_TaggedApply
		// reports.
		SetRates(State, Bytes.Num());
	}
	BENCHMARK(BM_HandWrittenRead);

	// memcpy of as many bytes as the tagged stream has.
	void BM_MemcpyTaggedBytes(benchmark::State& State)
	{
		UBenchSaveSample* O = MakeSample();
		TArray<uint8> Bytes;
		Lib::Serialize(Bytes, O);
		TArray<uint8> Copy;
		// Sized before the loop, so the loop times the copy alone and no allocation.
		Copy.SetNumUninitialized(Bytes.Num());
		for (auto _ : State)
		{
			std::memcpy(Copy.GetData(), Bytes.GetData(), static_cast<size_t>(Bytes.Num()));
			// Nothing reads Copy, so the compiler has to be told that memory may be observed here;
			// otherwise it could treat the repeated copies as dead stores.
			benchmark::ClobberMemory();
		}
		SetRates(State, Bytes.Num());
	}
	BENCHMARK(BM_MemcpyTaggedBytes);

	// A record of many objects' streams: about 1.5 MB of plain form.
	const FObjectData& BigRecord()
	{
		// A function-local static: the first call builds the record, and later calls from any
		// benchmark get the same one. Save, load and raw zlib therefore work on identical data.
		static FObjectData Record = [] {
			TArray<UObject*> Objects;
			for (int32 i = 0; i < 1000; ++i)
			{
				UBenchSaveSample* O = MakeSample();
				// Two fields vary per object and the other 98 repeat in all 1000, so the record
				// holds much repetition and the ratios reported below reflect that. The first
				// object has i = 0, which puts its I00 back at the default.
				O->I00 = i;
				O->S0 = FString::Printf(TEXT("object %d"), i);
				Objects.Add(O);
			}
			FObjectData Out;
			Lib::SaveObjects(Objects, Out);
			return Out;
		}();
		return Record;
	}

	const TArray<uint8>& PlainForm()
	{
		// Converted once and kept, so callers that need only the bytes or their count do not pay
		// for the conversion again. The first call also builds the record if nothing has asked for
		// it yet.
		static const TArray<uint8> Plain = FWendlowSaveFileForms::ToPlainBytes(BigRecord());
		return Plain;
	}

	void BM_CompressedSave(benchmark::State& State)
	{
		TArray<uint8> Compressed;
		for (auto _ : State)
		{
			Compressed.Reset();
			// Each pass goes from the record through the plain form to the compressed one.
			// BM_RawCompress2 takes its plain form ready-made, so the difference between the two
			// includes the conversion.
			FWendlowSaveFileForms::Compress(FWendlowSaveFileForms::ToPlainBytes(BigRecord()), Compressed);
			benchmark::DoNotOptimize(Compressed.GetData());
		}
		// The rate counts plain bytes, not compressed ones, so it can be set against the raw zlib
		// run whatever size each produces.
		SetRates(State, PlainForm().Num());
		// Compressed size over plain size: 0.3 MB from 1.5 MB gives 0.2, and smaller is better.
		State.counters["ratio"] = static_cast<double>(Compressed.Num()) / PlainForm().Num();
	}
	BENCHMARK(BM_CompressedSave)->Unit(benchmark::kMillisecond);

	void BM_RawCompress2(benchmark::State& State)
	{
		const TArray<uint8>& Plain = PlainForm();
		TArray<uint8> Out;
		// compressBound gives the worst-case output size, so compress2 cannot run out of room even
		// on data that does not shrink.
		Out.SetNumUninitialized(static_cast<int32>(compressBound(static_cast<uLong>(Plain.Num()))));
		uLongf Len = 0;
		for (auto _ : State)
		{
			// zlib uses Len both ways: the room available going in, the bytes written coming out.
			// It is set again each pass, since otherwise the second call would be offered only the
			// size the first one produced.
			Len = static_cast<uLongf>(Out.Num());
			compress2(Out.GetData(), &Len, Plain.GetData(), static_cast<uLong>(Plain.Num()), Z_DEFAULT_COMPRESSION);
			benchmark::DoNotOptimize(Out.GetData());
		}
		SetRates(State, Plain.Num());
		// Len still holds the compressed size of the last pass; Out.Num() would give the larger
		// bound.
		State.counters["ratio"] = static_cast<double>(Len) / Plain.Num();
	}
	BENCHMARK(BM_RawCompress2)->Unit(benchmark::kMillisecond);

	void BM_CompressedLoad(benchmark::State& State)
	{
		TArray<uint8> Compressed;
		// The input is made once, outside the timing, from the same plain form the raw benchmarks
		// use.
		FWendlowSaveFileForms::Compress(PlainForm(), Compressed);
		FObjectData Record;
		for (auto _ : State)
		{
			// This ends in a filled record, while BM_RawUncompress stops at the plain bytes, so
			// the gap between them includes reading the record out of those bytes.
			FWendlowSaveFileForms::FromCompressedBytes(Compressed, Record);
			benchmark::DoNotOptimize(Record.Data.GetData());
		}
		// The comparison covers the Data of the record and is made after the loop, so it does not
		// add to the measured time.
		if (Record.Data != BigRecord().Data) State.SkipWithError("record differs");
		SetRates(State, PlainForm().Num());
	}
	BENCHMARK(BM_CompressedLoad)->Unit(benchmark::kMillisecond);

	void BM_RawUncompress(benchmark::State& State)
	{
		const TArray<uint8>& Plain = PlainForm();
		TArray<uint8> Compressed;
		uLongf Len = compressBound(static_cast<uLong>(Plain.Num()));
		Compressed.SetNumUninitialized(static_cast<int32>(Len));
		compress2(Compressed.GetData(), &Len, Plain.GetData(), static_cast<uLong>(Plain.Num()), Z_DEFAULT_COMPRESSION);
		// The buffer was sized to the bound. Cutting it to Len leaves exactly the zlib stream, and
		// its Num() is then the right length to pass to uncompress.
		Compressed.SetNum(static_cast<int32>(Len));
		for (auto _ : State)
		{
			// The output array is made anew in every pass, so its allocation and release are part
			// of the measured time.
			TArray<uint8> Out;
			// A zlib stream does not say how large its content is, so the caller has to know. The
			// size comes from the plain form; with less room uncompress would return Z_BUF_ERROR.
			Out.SetNumUninitialized(Plain.Num());
			uLongf OutLen = static_cast<uLongf>(Out.Num());
			uncompress(Out.GetData(), &OutLen, Compressed.GetData(), static_cast<uLong>(Compressed.Num()));
			benchmark::DoNotOptimize(Out.GetData());
		}
		SetRates(State, Plain.Num());
	}
	BENCHMARK(BM_RawUncompress)->Unit(benchmark::kMillisecond);

	// The file functions against raw zlib with the same whole-file write and read.
	FString BenchFile(const char* Name)
	{
		// The process id keeps two runs at the same time apart, and the name keeps the benchmarks
		// apart: process 4242 with "lib.sav" gets wendlow-bench-4242-lib.sav in the temporary
		// directory.
		return FString((std::filesystem::temp_directory_path() / ("wendlow-bench-" + std::to_string(getpid()) + "-" + Name)).string());
	}

	void BM_SaveObjectDataToDiskCompressed(benchmark::State& State)
	{
		const FString File = BenchFile("lib.sav");
		for (auto _ : State) Lib::SaveObjectDataToDiskCompressed(File, BigRecord());
		SetRates(State, PlainForm().Num());
		// Removed after the loop, so the deletion is not timed and no file is left in the
		// temporary directory.
		IFileManager::Get().Delete(*File);
	}
	BENCHMARK(BM_SaveObjectDataToDiskCompressed)->Unit(benchmark::kMillisecond);

	void BM_RawCompress2ToDisk(benchmark::State& State)
	{
		const FString File = BenchFile("raw.sav");
		for (auto _ : State)
		{
			// The conversion is inside the loop here, unlike in BM_RawCompress2, because the
			// library call it is compared with also starts from the record.
			const TArray<uint8> Plain = FWendlowSaveFileForms::ToPlainBytes(BigRecord());
			TArray<uint8> Out;
			uLongf Len = compressBound(static_cast<uLong>(Plain.Num()));
			Out.SetNumUninitialized(static_cast<int32>(Len));
			compress2(Out.GetData(), &Len, Plain.GetData(), static_cast<uLong>(Plain.Num()), Z_DEFAULT_COMPRESSION);
			// Without the cut the whole worst-case buffer would go to disk, with unused bytes
			// behind the stream.
			Out.SetNum(static_cast<int32>(Len));
			FFileHelper::SaveArrayToFile(Out, *File);
		}
		SetRates(State, PlainForm().Num());
		IFileManager::Get().Delete(*File);
	}
	BENCHMARK(BM_RawCompress2ToDisk)->Unit(benchmark::kMillisecond);

	void BM_LoadObjectDataFromDiskCompressed(benchmark::State& State)
	{
		const FString File = BenchFile("lib-load.sav");
		// The file has to exist before the first pass; writing it here keeps the save out of the
		// load's time.
		Lib::SaveObjectDataToDiskCompressed(File, BigRecord());
		FObjectData Record;
		for (auto _ : State) Lib::LoadObjectDataFromDiskCompressed(File, Record);
		if (Record.Data != BigRecord().Data) State.SkipWithError("record differs");
		SetRates(State, PlainForm().Num());
		IFileManager::Get().Delete(*File);
	}
	BENCHMARK(BM_LoadObjectDataFromDiskCompressed)->Unit(benchmark::kMillisecond);

	void BM_RawUncompressFromDisk(benchmark::State& State)
	{
		const FString File = BenchFile("raw-load.sav");
		const TArray<uint8>& Plain = PlainForm();
		{
			// The scope frees the compression buffer before the timed loop begins; only the file
			// carries the data over.
			TArray<uint8> Out;
			uLongf Len = compressBound(static_cast<uLong>(Plain.Num()));
			Out.SetNumUninitialized(static_cast<int32>(Len));
			compress2(Out.GetData(), &Len, Plain.GetData(), static_cast<uLong>(Plain.Num()), Z_DEFAULT_COMPRESSION);
			Out.SetNum(static_cast<int32>(Len));
			FFileHelper::SaveArrayToFile(Out, *File);
		}
		for (auto _ : State)
		{
			TArray<uint8> Compressed;
			FFileHelper::LoadFileToArray(Compressed, *File);
			TArray<uint8> Out;
			// As in BM_RawUncompress, the size is known only because the plain form is at hand;
			// the file holds nothing but the zlib stream.
			Out.SetNumUninitialized(Plain.Num());
			uLongf OutLen = static_cast<uLongf>(Out.Num());
			uncompress(Out.GetData(), &OutLen, Compressed.GetData(), static_cast<uLong>(Compressed.Num()));
			FObjectData Record;
			// Parsing the plain bytes back brings this path to a filled record, the same end point
			// as the library's load, so the two times cover the same job.
			FWendlowSaveFileForms::FromPlainBytes(Out, Record);
			benchmark::DoNotOptimize(Record.Data.GetData());
		}
		SetRates(State, Plain.Num());
		IFileManager::Get().Delete(*File);
	}
	BENCHMARK(BM_RawUncompressFromDisk)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
	// Registers UBenchSaveSample, so it has to come before any benchmark creates one.
	ProcessNewlyLoadedUObjects();
	// The file functions log every save and load.
	Serializer.SetVerbosity(ELogVerbosity::Warning);
	// Takes the library's own flags out of argc and argv, so what the next check finds left over
	// is an argument it does not know. The program then ends with 1 and runs no benchmark.
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
