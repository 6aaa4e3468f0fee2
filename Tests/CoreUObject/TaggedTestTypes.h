#pragma once

#include "UObject/CoreStructs.h"
#include "UObject/Registration.h"

// Reflected types the tagged property tests exercise: one of every property kind.

enum class ETaggedMood : uint8
{
	Calm,
	Angry = 3,
	Sleepy = 7,
};
QLX_DECLARE_ENUM(ETaggedMood)

enum class ETaggedWide : int32
{
	Low = -5,
	High = 100000,
};
QLX_DECLARE_ENUM(ETaggedWide)

namespace ETaggedOld
{
	enum Type : uint8
	{
		First,
		Second,
	};
}
QLX_DECLARE_ENUM(ETaggedOld::Type)

struct FTaggedInner
{
	DECLARE_STRUCT_BODY(FTaggedInner)
	int32 A = 1;
	FString S = TEXT("inner");
	TArray<int32> L;
	bool operator==(const FTaggedInner&) const = default;
};

// A struct with another name but the same members.
struct FTaggedLookalike
{
	DECLARE_STRUCT_BODY(FTaggedLookalike)
	int32 A = 1;
	FString S = TEXT("inner");
	TArray<int32> L;
};

// Nests without bound, through its own children.
struct FTaggedNode
{
	DECLARE_STRUCT_BODY(FTaggedNode)
	int32 Value = 0;
	TArray<FTaggedNode> Children;
};

class UTaggedSample : public UObject
{
	DECLARE_CLASS_BODY(UTaggedSample, UObject)
public:
	bool bFlag = true;
	int8 I8 = -1;
	int16 I16 = 2;
	int32 I32 = 3;
	int64 I64 = 4;
	uint8 U8 = 5;
	uint16 U16 = 6;
	uint32 U32 = 7;
	uint64 U64 = 8;
	float F = 0.5f;
	double D = 0.25;
	FString Str = TEXT("default");
	FName Name = FName(TEXT("Default_1"));
	FText Text;
	ETaggedMood Mood = ETaggedMood::Calm;
	ETaggedWide Wide = ETaggedWide::Low;
	TEnumAsByte<ETaggedOld::Type> Old = ETaggedOld::First;
	FTaggedInner Inner;
	FVector Vec = FVector(1.f, 2.f, 3.f);
	FTransform Xform;
	TArray<int32> Ints = {1, 2};
	TArray<FString> Strs;
	TArray<FTaggedInner> Inners;
	TSet<FName> Tags;
	TMap<FString, FTaggedInner> Table;
	UObject* Ref = nullptr;
	TArray<UObject*> Refs;
	UTaggedSample* Peer = nullptr;
	TSubclassOf<UTaggedSample> Kind;
	TWeakObjectPtr<UObject> Weak;
	TSoftObjectPtr<UObject> Soft;
	FTaggedNode Tree;
	int32 Scratch = 11;	 // transient
	int32 Progress = 0;	 // save game
};

class UTaggedSampleChild : public UTaggedSample
{
	DECLARE_CLASS_BODY(UTaggedSampleChild, UTaggedSample)
public:
	UTaggedSampleChild() { I32 = 30; }
};

// Shares some names with UTaggedSample under other kinds, and has its own.
class UTaggedVariant : public UObject
{
	DECLARE_CLASS_BODY(UTaggedVariant, UObject)
public:
	float I32 = 0.f;
	int32 Extra = 0;
	FString Str;
	TArray<float> Ints;
	FTaggedLookalike Inner;
	ETaggedOld::Type Mood = ETaggedOld::First;
	int16 U16 = 0;
	int32 Scratch = 0;
};

// Refers to a default subobject of its own.
class UTaggedOwner : public UObject
{
	DECLARE_CLASS_BODY(UTaggedOwner, UObject)
public:
	UTaggedOwner();
	UTaggedSample* Part = nullptr;
};
