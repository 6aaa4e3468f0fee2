#pragma once

#include "UObject/Registration.h"

// Reflected types the object system tests exercise.

enum class ETestColor : uint8
{
	Red,
	Green,
	// Blue has the value 5 but sits at index 2, so code that mixes up value and index gives a
	// different answer for it.
	Blue = 5,
};
QLX_DECLARE_ENUM(ETestColor)

struct FTestInner
{
	DECLARE_STRUCT_BODY(FTestInner)
	int32 A = 0;
	float B = 0.f;
	FString Label;
	bool operator==(const FTestInner&) const = default;
};

class UTestObject : public UObject
{
	DECLARE_CLASS_BODY(UTestObject, UObject)
public:
	bool bFlag = false;
	int32 Count = 0;
	int64 Big = 0;
	uint8 Small = 0;
	float Ratio = 0.f;
	double Precise = 0.0;
	FString Text;
	FName Id;
	FText Display;
	ETestColor Color = ETestColor::Red;
	FTestInner Inner;
	FVector Where;
	FLinearColor Tint;
	TMap<ETestColor, FLinearColor> Palette;
	TArray<int32> Numbers;
	TArray<FString> Words;
	TSet<FName> Tags;
	TMap<FString, int32> Scores;
	UObject* Ref = nullptr;
	TArray<UObject*> Refs;
	TWeakObjectPtr<UObject> Weak;
	TSubclassOf<UObject> Kind;
	int32 NotReflected = 0;

	// Called by name.
	int32 Add(int32 X, int32 Y) { return X + Y + Count; }
	// Appends to Out and does not clear it: with Text "b", a prefix "a" adds "ab" behind what was
	// there.
	void Fill(const FString& Prefix, TArray<FString>& Out) { Out.Add(Prefix + Text); }
	void Bump() { ++Count; }
	void Bump2(int32 By) { Count += By; }
	// The parameters match both delegate types below. Value adds up over calls while Why replaces
	// Text, so calls with 2 and 3 raise Count by 5 and keep the last reason.
	void Receive(int32 Value, const FString& Why)
	{
		Count += Value;
		Text = Why;
	}
};

class UTestChild : public UTestObject
{
	DECLARE_CLASS_BODY(UTestChild, UTestObject)
public:
	// Runs after the parent's initialisers, so a new child starts with Count 7 instead of 0, and
	// Add(1, 2) on it gives 10.
	UTestChild() { Count = 7; }
	int32 Extra = 3;
};

class UTestConfigured : public UObject
{
	DECLARE_CLASS_BODY(UTestConfigured, UObject)
public:
	int32 Port = 7777;
	FString ServerName = TEXT("Default");
	TArray<FString> Maps;
	int32 Runtime = 0;
};

class UTestGreeter : public UInterface
{
	DECLARE_CLASS_BODY(UTestGreeter, UInterface)
};

class ITestGreeter
{
	DECLARE_INTERFACE_BODY(UTestGreeter)
public:
	virtual ~ITestGreeter() = default;
	virtual FString Greet(const FString& Who) { return TEXT("Hello ") + Who; }
	QLX_INTERFACE_CALLER(FString, Greet, (const FString& Who), Who)
};

class UTestPolite : public UObject, public ITestGreeter
{
	DECLARE_CLASS_BODY(UTestPolite, UObject)
public:
	FString Greet(const FString& Who) override { return TEXT("Good day, ") + Who; }
};

class UTestScorer : public UInterface
{
	DECLARE_CLASS_BODY(UTestScorer, UInterface)
};

// An interface event with a native default body.
class ITestScorer
{
	DECLARE_INTERFACE_BODY(UTestScorer)
public:
	virtual ~ITestScorer() = default;
	// Classes override Score_Implementation, not Score. For "Bob" and a bonus of 2 the default
	// body gives 3 + 2 = 5, while UTestScored gives 102.
	QLX_INTERFACE_EVENT(int32, Score, (const FString& Who, int32 Bonus), Who, Bonus)
	virtual int32 Score_Implementation(const FString& Who, int32 Bonus) { return Who.Len() + Bonus; }
};

class UTestScored : public UObject, public ITestScorer
{
	DECLARE_CLASS_BODY(UTestScored, UObject)
public:
	int32 Score_Implementation(const FString&, int32 Bonus) override { return 100 + Bonus; }
};

// Overrides nothing, so Greet uses the interface's own body: "Hello Ann" where UTestPolite says
// "Good day, Ann".
class UTestPlainGreeter : public UObject, public ITestGreeter
{
	DECLARE_CLASS_BODY(UTestPlainGreeter, UObject)
};

DECLARE_DYNAMIC_DELEGATE_TwoParams(FTestSignal, int32, Value, const FString&, Why);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestBroadcast, int32, Value, const FString&, Why);

class UTestEmitter : public UObject
{
	DECLARE_CLASS_BODY(UTestEmitter, UObject)
public:
	FTestSignal Signal;
	FTestBroadcast OnBroadcast;
	// A hand-written thunk that takes any array.
	DECLARE_FUNCTION(execCountElements);
	int32 LastCount = -1;
	FString LastKind;
};
