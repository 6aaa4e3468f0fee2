/*
 * Checks how objects are turned into bytes and how those bytes are applied to other objects,
 * singly and as lists, without touching the disk. Sample objects are filled, serialized and
 * applied to fresh targets, and then property values, result and log are compared. Listener events
 * are observed through WendlowEventLog, an array shared by the tests and the test types, so it
 * must be emptied before a count or comparison that earlier events could disturb. Several tests
 * also pin what stays unchanged after a refusal or partial read.
 */
#include "WendlowSerializationBPLibrary.h"
#include "WendlowTestTypes.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
	using Lib = UWendlowSerializationBPLibrary;

	// One message covers three different refusals, so the ApplyRefusals rows each break a single
	// condition to tell them apart.
	const TCHAR* const CannotApply = TEXT("Couldn't apply serialized data on the object. Either it's null, being destroyed or there's no data");

	class WendlowObjects : public ::testing::Test
	{
	protected:
		// The event log outlives a fixture, so events from an earlier test would otherwise appear
		// in this one.
		void SetUp() override { WendlowEventLog().Empty(); }

		// Sets just the value and label; the other properties keep their class defaults unless the
		// test changes them.
		USaveSample* Sample(int32 Value, const TCHAR* Label = TEXT("label"))
		{
			USaveSample* O = NewObject<USaveSample>();
			O->Value = Value;
			O->Label = Label;
			return O;
		}

		bool Logged(ELogVerbosity::Type Verbosity, const TCHAR* Message) const
		{
			for (const FCapturedLogLine& Line : Log.Lines())
				if (Line.Category == FName(TEXT("Serializer")) && Line.Verbosity == Verbosity && Line.Message.Equals(Message, ESearchCase::CaseSensitive))
					return true;
			return false;
		}

		FOutputDeviceCapture Log;
	};
}

TEST_F(WendlowObjects, SerializeAndApplyRoundTrip)
{
	USaveSample* Source = Sample(42, TEXT("saved"));
	Source->Numbers = {3, 1, 4};
	// Set on the source but expected to be 0 on the target below: this property is not carried by
	// the bytes.
	Source->Scratch = 9;
	TArray<uint8> Bytes = {1, 2, 3};
	EXPECT_FALSE(Lib::Serialize(Bytes, nullptr));
	// A null object is refused before the array is touched.
	EXPECT_EQ(Bytes, (TArray<uint8>{1, 2, 3}));
	ASSERT_TRUE(Lib::Serialize(Bytes, Source));

	USaveSample* Target = Sample(0);
	ASSERT_TRUE(Lib::ApplySerialization(Bytes, Target));
	EXPECT_EQ(Target->Value, 42);
	EXPECT_TRUE(Target->Label.Equals(TEXT("saved"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Target->Numbers, Source->Numbers);
	EXPECT_EQ(Target->Scratch, 0);
	// PostLoad once, after the properties were set.
	EXPECT_EQ(WendlowEventLog(), TArray<FString>{FString::Printf(TEXT("PostLoad %s Value=42 Watch=-1"), *Target->GetName())});

	// The same array again, a small object after a large one: only the small one's bytes remain.
	USaveSample* Large = Sample(1, TEXT("a label that makes this object's bytes much longer than the next"));
	// A hundred elements of value 7, which together with the long label makes this object's stream
	// clearly the larger one.
	Large->Numbers.Init(7, 100);
	TArray<uint8> Reused;
	ASSERT_TRUE(Lib::Serialize(Reused, Large));
	const int32 LargeNum = Reused.Num();
	USaveSample* Small = Sample(2);
	ASSERT_TRUE(Lib::Serialize(Reused, Small));
	TArray<uint8> Fresh;
	ASSERT_TRUE(Lib::Serialize(Fresh, Small));
	EXPECT_LT(Reused.Num(), LargeNum);
	// Equality with a fresh array shows that no tail of the larger object is left behind.
	EXPECT_EQ(Reused, Fresh);
}

TEST_F(WendlowObjects, DefaultsWriteOnlyTheTerminatorAndChangeNothing)
{
	UPlainSaved* Defaults = NewObject<UPlainSaved>();
	TArray<uint8> Bytes;
	ASSERT_TRUE(Lib::Serialize(Bytes, Defaults));
	// Properties equal to their defaults are not written, leaving just the closing name: a count
	// of 5, "None" and its zero, 9 bytes in all.
	EXPECT_EQ(Bytes, (TArray<uint8>{5, 0, 0, 0, 'N', 'o', 'n', 'e', 0}));
	UPlainSaved* Target = NewObject<UPlainSaved>();
	// Applying the stream does not put this back to the default. A saved default is therefore not
	// restored onto a target that holds something else.
	Target->Value = 17;
	EXPECT_TRUE(Lib::ApplySerialization(Bytes, Target));
	EXPECT_EQ(Target->Value, 17);
	// Not a listener: no event.
	EXPECT_TRUE(WendlowEventLog().IsEmpty());
}

TEST_F(WendlowObjects, ApplyRefusals)
{
	TArray<uint8> Bytes;
	ASSERT_TRUE(Lib::Serialize(Bytes, Sample(5)));
	const TArray<uint8> Empty;

	USaveSample* Dying = Sample(0);
	Dying->MarkPendingKill();
	USaveSample* Target = Sample(0);
	struct FRow
	{
		const char* Name;
		const TArray<uint8>* Data;
		UObject* Object;
	};
	// Each row has one bad input and is otherwise good, so no refusal can hide behind another.
	const FRow Rows[] = {{"null", &Bytes, nullptr}, {"pending kill", &Bytes, Dying}, {"no data", &Empty, Target}};
	for (const FRow& Row : Rows)
	{
		Log.Clear();
		EXPECT_FALSE(Lib::ApplySerialization(*Row.Data, Row.Object)) << Row.Name;
		EXPECT_TRUE(Logged(ELogVerbosity::Warning, CannotApply)) << Row.Name;
		FObjectData Record;
		Record.Data = *Row.Data;
		// The same refusals must hold when the bytes arrive in a record.
		EXPECT_FALSE(Lib::LoadObject(Row.Object, Record)) << Row.Name;
	}
	EXPECT_EQ(Dying->Value, 0);
	EXPECT_EQ(Target->Value, 0);
	EXPECT_TRUE(WendlowEventLog().IsEmpty());

	// Damaged bytes are refused once the reader sees the damage; values already read are whole.
	TArray<uint8> Cut(Bytes.GetData(), Bytes.Num() - 3);
	// The cut falls in the closing "None", after Value has been read. The call returns false, yet
	// the target already holds 5, and PostLoad is not raised. Callers cannot treat a failed apply
	// as having left the object alone.
	EXPECT_FALSE(Lib::ApplySerialization(Cut, Target));
	EXPECT_EQ(Target->Value, 5);
	EXPECT_TRUE(WendlowEventLog().IsEmpty());
	// The first four bytes read as a length of 2147483647, with three bytes behind it.
	const TArray<uint8> Garbage = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
	EXPECT_FALSE(Lib::ApplySerialization(Garbage, Target));

	// Bytes after the stream are ignored.
	TArray<uint8> Longer = Bytes;
	Longer.Append({9, 9, 9});
	USaveSample* Other = Sample(0);
	EXPECT_TRUE(Lib::ApplySerialization(Longer, Other));
	EXPECT_EQ(Other->Value, 5);
}

TEST_F(WendlowObjects, SaveAndLoadObject)
{
	FObjectData Record;
	// A marker byte that shows whether a refused save altered the record.
	Record.Data = {7};
	EXPECT_FALSE(Lib::SaveObject(nullptr, Record));
	EXPECT_TRUE(Logged(ELogVerbosity::Warning, TEXT("Object is null. Can't save")));
	EXPECT_EQ(Record.Data, TArray<uint8>{7});

	ASSERT_TRUE(Lib::SaveObject(Sample(11, TEXT("kept")), Record));
	USaveSample* Target = Sample(0);
	EXPECT_TRUE(Lib::LoadObject(Target, Record));
	EXPECT_EQ(Target->Value, 11);
	EXPECT_TRUE(Target->Label.Equals(TEXT("kept"), ESearchCase::CaseSensitive));
}

TEST_F(WendlowObjects, SaveAndLoadObjectLists)
{
	FObjectData Record;
	Record.Data = {7};
	EXPECT_FALSE(Lib::SaveObjects({}, Record));
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("No objects to save")));
	EXPECT_EQ(Record.Data, TArray<uint8>{7});

	FObjectData Nothing;
	// A list holding just nulls is not an empty list: it succeeds and writes nothing.
	EXPECT_TRUE(Lib::SaveObjects({nullptr, nullptr}, Nothing));
	EXPECT_TRUE(Nothing.Data.IsEmpty());

	// [A, null, B] restores onto [A', B']; null entries may sit anywhere.
	USaveSample* A = Sample(1, TEXT("a"));
	USaveSample* B = Sample(2, TEXT("b"));
	B->Numbers = {5};
	ASSERT_TRUE(Lib::SaveObjects({A, nullptr, B}, Record));
	TArray<uint8> Joined, Second;
	ASSERT_TRUE(Lib::Serialize(Joined, A));
	ASSERT_TRUE(Lib::Serialize(Second, B));
	Joined.Append(Second);
	// The record is the two streams end to end. A null entry leaves no placeholder, so the data
	// does not say where the nulls were.
	EXPECT_EQ(Record.Data, Joined);

	USaveSample* A2 = Sample(0);
	USaveSample* B2 = Sample(0);
	// A's PostLoad runs before B is read: it sees B's old value.
	A2->Watch = B2;
	// The reverse view: by the time B's event runs, A is complete, so it reports 1.
	B2->Watch = A2;
	// Null entries use up no bytes. The remaining objects take the streams in order, so their
	// order must match the one used for saving.
	ASSERT_TRUE(Lib::LoadObjects({nullptr, A2, B2}, Record));
	EXPECT_EQ(A2->Value, 1);
	EXPECT_EQ(B2->Value, 2);
	EXPECT_EQ(B2->Numbers, TArray<int32>{5});
	EXPECT_EQ(WendlowEventLog(), (TArray<FString>{FString::Printf(TEXT("PostLoad %s Value=1 Watch=0"), *A2->GetName()),
												   FString::Printf(TEXT("PostLoad %s Value=2 Watch=1"), *B2->GetName())}));

	// Refusals, with the output of the loaded objects untouched.
	Log.Clear();
	EXPECT_FALSE(Lib::LoadObjects({}, Record));
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("No objects to load")));
	EXPECT_FALSE(Lib::LoadObjects({A2}, FObjectData()));
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("Binary array is empty. Can't load objects")));

	// Objects pending destruction are loaded too; a list longer than the data still succeeds.
	USaveSample* Dying = Sample(0);
	Dying->MarkPendingKill();
	// The record holds two streams, so this third object gets none and keeps its 33.
	USaveSample* Extra = Sample(33);
	WendlowEventLog().Empty();
	EXPECT_TRUE(Lib::LoadObjects({Dying, Sample(0), Extra}, Record));
	EXPECT_EQ(Dying->Value, 1);
	EXPECT_EQ(Extra->Value, 33);
	// PostLoad is raised on each; the object system delivers no call to an object pending kill.
	EXPECT_EQ(WendlowEventLog().Num(), 2);
}

// A PostLoad handler that empties the list being walked ends the walk; no released storage is touched.
TEST_F(WendlowObjects, ListChangedByPostLoad)
{
	FObjectData Record;
	ASSERT_TRUE(Lib::SaveObjects({Sample(1), Sample(2), Sample(3)}, Record));
	USaveSample* A = Sample(0);
	USaveSample* B = Sample(0);
	USaveSample* C = Sample(0);
	TArray<UObject*> List = {A, B, C};
	// Points at the very array passed to LoadObjects, so A's event empties it during the walk. B
	// is then never reached and keeps 0, while the call still returns true.
	A->ListToChange = &List;
	EXPECT_TRUE(Lib::LoadObjects(List, Record));
	EXPECT_EQ(A->Value, 1);
	EXPECT_EQ(B->Value, 0);
	EXPECT_TRUE(List.IsEmpty());
}

TEST_F(WendlowObjects, ReferencedAssetsAreRestoredOrLoaded)
{
	UPackage* Package = CreatePackage(TEXT("/Game/WendlowTest/Crate"));
	// Package and object name together give the path /Game/WendlowTest/Crate.Crate that the loader
	// below compares with.
	UPlainSaved* Asset = NewObject<UPlainSaved>(Package, FName(TEXT("Crate")));
	USaveSample* Source = Sample(1);
	Source->Ref = Asset;
	TArray<uint8> Bytes;
	ASSERT_TRUE(Lib::Serialize(Bytes, Source));

	USaveSample* InMemory = Sample(0);
	ASSERT_TRUE(Lib::ApplySerialization(Bytes, InMemory));
	EXPECT_EQ(InMemory->Ref, Asset);

	// Gone from memory: loaded while the bytes are applied.
	RegisterObjectLoader([](UClass*, const FString& Path) -> UObject* {
		// Answers for this one path and gives null for others, which the lost reference further
		// down depends on. The lambda captures nothing, so it does not refer to locals of this
		// test.
		if (!Path.Equals(TEXT("/Game/WendlowTest/Crate.Crate"), ESearchCase::CaseSensitive)) return nullptr;
		return NewObject<UPlainSaved>(CreatePackage(TEXT("/Game/WendlowTest/Crate")), FName(TEXT("Crate")));
	});
	// Renaming frees the old path while the object itself lives on, so a lookup fails and the
	// loader has to supply a new one.
	ASSERT_TRUE(Asset->Rename(TEXT("CrateUnloaded")));
	USaveSample* Reloaded = Sample(0);
	ASSERT_TRUE(Lib::ApplySerialization(Bytes, Reloaded));
	ASSERT_NE(Reloaded->Ref, nullptr);
	// Compared by path, because the loader made a different object from Asset.
	EXPECT_EQ(Reloaded->Ref->GetPathName(), FString(TEXT("/Game/WendlowTest/Crate.Crate")));

	// A reference that can be neither found nor loaded becomes null; the call succeeds.
	USaveSample* Lost = Sample(1);
	Lost->Ref = NewObject<UPlainSaved>(GetTransientPackage(), FName(TEXT("WendlowLost")));
	ASSERT_TRUE(Lib::Serialize(Bytes, Lost));
	ASSERT_TRUE(Lost->Ref->Rename(TEXT("WendlowLostRenamed")));
	USaveSample* Target = Sample(0);
	// Preset to a valid object, so the null below proves that the reference was overwritten and
	// not merely skipped.
	Target->Ref = Asset;
	EXPECT_TRUE(Lib::ApplySerialization(Bytes, Target));
	EXPECT_EQ(Target->Ref, nullptr);
}

TEST_F(WendlowObjects, ListenerEventsDispatch)
{
	// Through the object's own function (a Blueprint implementation) or the native one.
	UBlueprintStyleListener* Blueprint = NewObject<UBlueprintStyleListener>();
	// Must differ from the default, or the value would be left out of the stream and the event
	// could not report 4.
	Blueprint->Value = 4;
	TArray<uint8> Bytes;
	ASSERT_TRUE(Lib::Serialize(Bytes, Blueprint));
	UBlueprintStyleListener* Target = NewObject<UBlueprintStyleListener>();
	ASSERT_TRUE(Lib::ApplySerialization(Bytes, Target));
	EXPECT_EQ(WendlowEventLog(), TArray<FString>{FString(TEXT("Blueprint PostLoad Value=4"))});

	WendlowEventLog().Empty();
	UGameListener* Native = NewObject<UGameListener>();
	// Events go through the static Execute_ functions, which take the target object. Calling the
	// interface method directly reaches a stub that logs an error, as the last test shows.
	ISerializable::Execute_OnSave(Native, TEXT("Slot1"));
	ISerializable::Execute_OnSaved(Native);
	ISerializable::Execute_OnLoad(Native, TEXT("Slot2"));
	ISerializable::Execute_OnLoaded(Native);
	INewGameListener::Execute_OnNewGame(Native);
	ISerializable::Execute_OnSave(NewObject<UBlueprintStyleGameListener>(), TEXT("Slot3"));
	EXPECT_EQ(WendlowEventLog(), (TArray<FString>{TEXT("OnSave Slot1"), TEXT("OnSaved"), TEXT("OnLoad Slot2"), TEXT("OnLoaded"), TEXT("OnNewGame"),
												   TEXT("Blueprint OnSave Slot3")}));
}

// A direct call of an event's stub and a raise on a bad target fail alike: an error, and nothing runs.
TEST_F(WendlowObjects, DirectEventCallsAndBadTargetsAreLoggedAndRunNothing)
{
	USaveSample* Listener = NewObject<USaveSample>();
	UGameListener* Game = NewObject<UGameListener>();
	WendlowEventLog().Empty();
	struct FRow
	{
		const char* What;
		// Held back as a function so that each call runs inside the capture made for its own row.
		std::function<void()> Call;
		const TCHAR* Logged;
	};
	const FRow Rows[] = {
		{"PostLoad stub", [&] { static_cast<IPostLoadListener*>(Listener)->PostLoad(); }, TEXT("Call Execute_PostLoad instead")},
		{"OnLoad stub", [&] { static_cast<ISerializable*>(Game)->OnLoad(TEXT("x")); }, TEXT("Call Execute_OnLoad instead")},
		{"OnSaved stub", [&] { static_cast<ISerializable*>(Game)->OnSaved(); }, TEXT("Call Execute_OnSaved instead")},
		{"OnNewGame stub", [&] { static_cast<INewGameListener*>(Game)->OnNewGame(); }, TEXT("Call Execute_OnNewGame instead")},
		{"null target", [] { IPostLoadListener::Execute_PostLoad(nullptr); }, TEXT("PostLoad refused: None does not implement PostLoadListener")},
		{"target without the interface", [] { IPostLoadListener::Execute_PostLoad(NewObject<UPlainSaved>(GetTransientPackage(), FName(TEXT("Plain")))); },
		 TEXT("PostLoad refused: Plain does not implement PostLoadListener")},
	};
	for (const FRow& Row : Rows)
	{
		// A new capture per row keeps the count of errors at exactly those raised by this call.
		FOutputDeviceCapture Capture;
		Row.Call();
		EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1) << Row.What;
		EXPECT_TRUE(Capture.Contains(Row.Logged)) << Row.What;
	}
	EXPECT_TRUE(WendlowEventLog().IsEmpty());
}
