/*
 * Tests the reflection layer on UTestObject and related types: descriptions of properties, enums
 * and functions, text and byte conversion, calls by name, dynamic delegates, interfaces and struct
 * registration. The text tests go through Import and Export, which look a property up by name and
 * apply it to an object. The byte tests read from a memory archive into a fresh object and rely on
 * the archive's error flag for bad input. Calls pass their arguments in a block laid out by the
 * function's own properties, in a frame, or through templates that take plain C++ arguments.
 */
#include "TestTypes.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
	// Gives null for an unknown name. Export and Import use the result unchecked, so they must be
	// given names that UTestObject reflects.
	FProperty* Prop(const TCHAR* Name) { return UTestObject::StaticClass()->FindPropertyByName(FName(Name)); }

	FString Export(UObject* Object, const TCHAR* Name)
	{
		FString Out;
		Prop(Name)->ExportText_InContainer(0, Out, Object, nullptr, Object, PPF_None);
		return Out;
	}

	bool Import(UObject* Object, const TCHAR* Name, const TCHAR* Text)
	{
		// Any non-null result means success; null means the text was refused.
		return Prop(Name)->ImportText_InContainer(Text, Object, Object) != nullptr;
	}
}

TEST(Reflection, PropertiesKindsAndFlags)
{
	UClass* Class = UTestObject::StaticClass();
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Id;
		const TCHAR* CppType;
	} Rows[] = {
		{TEXT("bFlag"), TEXT("BoolProperty"), TEXT("bool")},
		{TEXT("Count"), TEXT("IntProperty"), TEXT("int32")},
		{TEXT("Big"), TEXT("Int64Property"), TEXT("int64")},
		{TEXT("Small"), TEXT("ByteProperty"), TEXT("uint8")},
		{TEXT("Ratio"), TEXT("FloatProperty"), TEXT("float")},
		{TEXT("Precise"), TEXT("DoubleProperty"), TEXT("double")},
		{TEXT("Text"), TEXT("StrProperty"), TEXT("FString")},
		{TEXT("Id"), TEXT("NameProperty"), TEXT("FName")},
		{TEXT("Display"), TEXT("TextProperty"), TEXT("FText")},
		{TEXT("Color"), TEXT("EnumProperty"), TEXT("ETestColor")},
		{TEXT("Inner"), TEXT("StructProperty"), TEXT("FTestInner")},
		{TEXT("Numbers"), TEXT("ArrayProperty"), TEXT("TArray<int32>")},
		{TEXT("Tags"), TEXT("SetProperty"), TEXT("TSet<FName>")},
		{TEXT("Scores"), TEXT("MapProperty"), TEXT("TMap<FString, int32>")},
		{TEXT("Ref"), TEXT("ObjectProperty"), TEXT("UObject*")},
		{TEXT("Weak"), TEXT("WeakObjectProperty"), TEXT("TWeakObjectPtr<UObject>")},
		{TEXT("Kind"), TEXT("ClassProperty"), TEXT("TSubclassOf<UObject>")},
	};
	for (const auto& Row : Rows)
	{
		FProperty* P = Class->FindPropertyByName(FName(Row.Name));
		// Stops the test at a missing property, since the checks below dereference P.
		ASSERT_NE(P, nullptr) << TCHAR_TO_UTF8(Row.Name);
		EXPECT_EQ(P->GetID(), FName(Row.Id)) << TCHAR_TO_UTF8(Row.Name);
		EXPECT_EQ(P->GetCPPType(), Row.CppType) << TCHAR_TO_UTF8(Row.Name);
	}
	EXPECT_EQ(Class->FindPropertyByName(FName(TEXT("NotReflected"))), nullptr);
	EXPECT_EQ(Prop(TEXT("count")), Prop(TEXT("Count"))) << "names match without regard to case";

	FProperty* Count = Prop(TEXT("Count"));
	EXPECT_TRUE(Count->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_Net));
	EXPECT_EQ(Count->RepCondition, COND_OwnerOnly);
	// The two belong together: the flag says that there is a notify function, and RepNotifyFunc
	// names it.
	EXPECT_TRUE(Prop(TEXT("Text"))->HasAnyPropertyFlags(CPF_RepNotify));
	EXPECT_EQ(Prop(TEXT("Text"))->RepNotifyFunc, FName(TEXT("OnRep_Text")));

	// Child classes see their parents' properties first.
	const TArray<FProperty*>& All = UTestChild::StaticClass()->GetProperties();
	ASSERT_GT(All.Num(), 1);
	// The order is more than cosmetic: the untagged byte form writes the properties in order and
	// carries no names to sort them out again.
	EXPECT_EQ(All[0]->GetFName(), FName(TEXT("bFlag")));
	EXPECT_EQ(All.Last()->GetFName(), FName(TEXT("Extra")));
}

TEST(Reflection, EnumNamesValuesAndMax)
{
	UEnum* Enum = StaticEnum<ETestColor>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetName(), TEXT("ETestColor")) << "enums keep their E";
	// The count includes the ETestColor_MAX entry at index 3. Its value of 6 is one above Blue's 5
	// and is not the number of entries.
	EXPECT_EQ(Enum->NumEnums(), 4);
	EXPECT_EQ(Enum->GetNameStringByValue(5), TEXT("Blue"));
	EXPECT_EQ(Enum->GetNameByValue(5), FName(TEXT("ETestColor::Blue")));
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Green")), 1);
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("ETestColor::Green")), 1);
	// INDEX_NONE is -1, so the result alone could not tell an unknown name from an enumerator with
	// that value.
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Purple")), INDEX_NONE);
	EXPECT_EQ(Enum->GetNameStringByIndex(3), TEXT("ETestColor_MAX"));
	EXPECT_EQ(Enum->GetValueByIndex(3), 6);
	// The values have gaps: 2 lies between Green (1) and Blue (5) but belongs to no entry, so a
	// range check would not be enough.
	EXPECT_FALSE(Enum->IsValidEnumValue(2));
}

TEST(Reflection, ConfigTextRoundTrips)
{
	UTestObject* O = NewObject<UTestObject>();
	// Exported differs from Text where the import normalizes. Integers out of range are clamped,
	// not refused: 99999999999 becomes 2147483647 in Count, and 300 becomes 255 in Small.
	// Floating-point values print with six decimals, and strings inside containers gain quotes.
	// The set reads (One,Two,one) as two entries, because names ignore case.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Text;
		const TCHAR* Exported;
	} Rows[] = {
		{TEXT("bFlag"), TEXT("True"), TEXT("True")},
		{TEXT("bFlag"), TEXT("false"), TEXT("False")},
		{TEXT("Count"), TEXT("-42"), TEXT("-42")},
		{TEXT("Count"), TEXT("99999999999"), TEXT("2147483647")},
		{TEXT("Big"), TEXT("9000000000"), TEXT("9000000000")},
		{TEXT("Small"), TEXT("300"), TEXT("255")},
		{TEXT("Ratio"), TEXT("1.5"), TEXT("1.500000")},
		{TEXT("Precise"), TEXT("-0.25"), TEXT("-0.250000")},
		{TEXT("Text"), TEXT("Hello, World"), TEXT("Hello, World")},
		{TEXT("Id"), TEXT("Spawn_3"), TEXT("Spawn_3")},
		{TEXT("Display"), TEXT("Shown"), TEXT("Shown")},
		{TEXT("Color"), TEXT("Blue"), TEXT("Blue")},
		{TEXT("Inner"), TEXT("(A=1,B=2.5,Label=\"x, y\")"), TEXT("(A=1,B=2.500000,Label=\"x, y\")")},
		{TEXT("Inner"), TEXT("( B = 3 , A = 2 )"), TEXT("(A=2,B=3.000000,Label=\"x, y\")")},
		{TEXT("Where"), TEXT("(X=1,Y=-2.5,Z=3)"), TEXT("(X=1.000000,Y=-2.500000,Z=3.000000)")},
		{TEXT("Tint"), TEXT("(R=0,G=0.66,B=1,A=1)"), TEXT("(R=0.000000,G=0.660000,B=1.000000,A=1.000000)")},
		{TEXT("Palette"), TEXT("((Blue, (R=1,G=0,B=0,A=1)))"), TEXT("((Blue, (R=1.000000,G=0.000000,B=0.000000,A=1.000000)))")},
		{TEXT("Numbers"), TEXT("(1,2,3)"), TEXT("(1,2,3)")},
		{TEXT("Numbers"), TEXT("()"), TEXT("()")},
		{TEXT("Words"), TEXT("(\"a,b\",c)"), TEXT("(\"a,b\",\"c\")")},
		{TEXT("Tags"), TEXT("(One,Two,one)"), TEXT("(\"One\",\"Two\")")},
		{TEXT("Scores"), TEXT("((\"Bob\", 3),(Amy, 5))"), TEXT("((\"Bob\", 3),(\"Amy\", 5))")},
		{TEXT("Kind"), TEXT("/Script/QLXTests.TestChild"), TEXT("/Script/QLXTests.TestChild")},
		{TEXT("Kind"), TEXT("None"), TEXT("None")},
	};
	// The rows share one object, so their order matters. The second Inner row gives only B and A,
	// and its Label is still "x, y" from the row before. Members may be given in any order but are
	// exported as A, B, Label.
	for (const auto& Row : Rows)
	{
		// Importing a container replaces its contents: after (1,2,3), the text () leaves Numbers
		// empty.
		EXPECT_TRUE(Import(O, Row.Name, Row.Text)) << TCHAR_TO_UTF8(Row.Name) << " <- " << TCHAR_TO_UTF8(Row.Text);
		EXPECT_EQ(Export(O, Row.Name), FString(Row.Exported)) << TCHAR_TO_UTF8(Row.Name) << ": " << TCHAR_TO_UTF8(*Export(O, Row.Name));
	}
}

TEST(Reflection, MalformedTextIsRefusedAndLeavesTheValue)
{
	UTestObject* O = NewObject<UTestObject>();
	// Count and Color get known values that are compared again after the refused imports, so a
	// partial write to either would show.
	O->Count = 5;
	O->Color = ETestColor::Green;
	O->Numbers = {9};
	// Each row breaks a different rule: text that is no number, an empty number, an unknown
	// enumerator, a word that is no boolean, a bracket missing at either end, an open quote, a map
	// pair without its comma, and a path that leads to no class.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Text;
	} Rows[] = {
		{TEXT("Count"), TEXT("five")},
		{TEXT("Count"), TEXT("")},
		{TEXT("Color"), TEXT("Purple")},
		{TEXT("bFlag"), TEXT("maybe")},
		{TEXT("Inner"), TEXT("(A=1")},
		{TEXT("Inner"), TEXT("A=1)")},
		{TEXT("Text"), TEXT("\"unterminated")},
		{TEXT("Scores"), TEXT("((Bob 3))")},
		{TEXT("Kind"), TEXT("/Script/QLXTests.NoSuchClass")},
	};
	for (const auto& Row : Rows) EXPECT_FALSE(Import(O, Row.Name, Row.Text)) << TCHAR_TO_UTF8(Row.Name) << " <- " << TCHAR_TO_UTF8(Row.Text);
	EXPECT_EQ(O->Count, 5);
	EXPECT_EQ(O->Color, ETestColor::Green);
	// An unknown struct member is skipped; the rest is read.
	EXPECT_TRUE(Import(O, TEXT("Inner"), TEXT("(Nope=3,A=4)")));
	EXPECT_EQ(O->Inner.A, 4);
}

TEST(Reflection, ArrayCountTheBytesCannotFillMakesOnlyTheElementsRead)
{
	FArrayProperty* WordsProp = CastField<FArrayProperty>(UTestObject::StaticClass()->FindPropertyByName(FName(TEXT("Words"))));
	ASSERT_NE(WordsProp, nullptr);
	// A count of 1000 over 1000 bytes of empty strings, 4 bytes each: room for 250.
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	int32 Count = 1000;
	Writer << Count;
	Bytes.AddZeroed(1000);

	UTestObject* Target = NewObject<UTestObject>();
	FMemoryReader Reader(Bytes);
	WordsProp->SerializeItem(Reader, WordsProp->ContainerPtrToValuePtr(Target));
	EXPECT_TRUE(Reader.IsError());
	// The bound is the 250 strings that fit plus one for the element whose read failed. Sizing the
	// array from the count at the start would give 1000.
	EXPECT_LE(Target->Words.Num(), 251) << "elements are made as they arrive, not all up front";
}

TEST(Reflection, BytesRoundTripAndTruncationIsAnError)
{
	UTestObject* Source = NewObject<UTestObject>();
	Source->bFlag = true;
	Source->Count = -3;
	// The letters outside ASCII check that the text survives its byte encoding, not just its
	// length.
	Source->Text = TEXT("Größe");
	Source->Color = ETestColor::Blue;
	Source->Inner = {7, 0.5f, TEXT("in")};
	Source->Numbers = {1, 2, 3};
	Source->Tags = {FName(TEXT("A")), FName(TEXT("B"))};
	Source->Scores.Add(TEXT("x"), 1);
	Source->Scores.Add(TEXT("y"), 2);

	// The untagged form: every property in order.
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	// The reader below needs the same setting: the bytes do not say which form they are in, so a
	// mismatch would misread them.
	Writer.SetUseUnversionedPropertySerialization(true);
	Source->Serialize(Writer);
	ASSERT_FALSE(Writer.IsError());

	UTestObject* Copy = NewObject<UTestObject>();
	FMemoryReader Reader(Bytes);
	Reader.SetUseUnversionedPropertySerialization(true);
	Copy->Serialize(Reader);
	ASSERT_FALSE(Reader.IsError());
	EXPECT_TRUE(Copy->bFlag);
	EXPECT_EQ(Copy->Count, -3);
	// Compared with case, because the default FString comparison ignores it and would accept
	// changed letters.
	EXPECT_TRUE(Copy->Text.Equals(TEXT("Größe"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Copy->Color, ETestColor::Blue);
	EXPECT_EQ(Copy->Inner, Source->Inner);
	EXPECT_EQ(Copy->Numbers, Source->Numbers);
	EXPECT_TRUE(Copy->Tags.Contains(FName(TEXT("B"))));
	EXPECT_EQ(Copy->Scores.FindRef(TEXT("y")), 2);

	// Cuts after the first byte, in the middle and just before the last byte, so an input that
	// lacks only its final byte must also be reported. Each cut is read into a new object.
	for (const int32 Cut : {1, Bytes.Num() / 2, Bytes.Num() - 1})
	{
		TArray<uint8> Short(Bytes.GetData(), Cut);
		FMemoryReader ShortReader(Short);
		ShortReader.SetUseUnversionedPropertySerialization(true);
		UTestObject* Partial = NewObject<UTestObject>();
		Partial->Serialize(ShortReader);
		EXPECT_TRUE(ShortReader.IsError()) << Cut;
	}
}

TEST(Reflection, FunctionsHaveParametersInOrder)
{
	UFunction* Add = UTestObject::StaticClass()->FindFunctionByName(FName(TEXT("Add")));
	ASSERT_NE(Add, nullptr);
	// The return value counts as a parameter: X, Y and ReturnValue make three, in that order.
	EXPECT_EQ(Add->NumParms, 3);
	TArray<FString> Names;
	for (FProperty* P : Add->GetOwnProperties()) Names.Add(P->GetName());
	EXPECT_EQ(Names, (TArray<FString>{TEXT("X"), TEXT("Y"), TEXT("ReturnValue")}));
	ASSERT_NE(Add->GetReturnProperty(), nullptr);
	EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_Native | FUNC_BlueprintCallable));

	UFunction* Fill = UTestObject::StaticClass()->FindFunctionByName(FName(TEXT("Fill")));
	ASSERT_NE(Fill, nullptr);
	// Either flag is enough here, as HasAny tests for an overlap and not for the full set.
	EXPECT_TRUE(Fill->GetOwnProperties()[0]->HasAnyPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Fill->GetOwnProperties()[1]->HasAnyPropertyFlags(CPF_OutParm));

	UFunction* Bump = UTestChild::StaticClass()->FindFunctionByName(FName(TEXT("Bump")));
	ASSERT_NE(Bump, nullptr) << "functions are found through the super class";
	EXPECT_TRUE(Bump->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable));
}

TEST(Reflection, ProcessEventByNameWithAParameterBlock)
{
	UTestObject* O = NewObject<UTestObject>();
	O->Count = 100;
	UFunction* Add = O->FindFunction(FName(TEXT("Add")));
	ASSERT_NE(Add, nullptr);
	TArray<uint8> Parms;
	// The block is raw bytes, so its parameters need a life of their own: size it by ParmsSize,
	// call InitializeParms before writing arguments, and call DestroyParms after the result has
	// been read. Without the last step, parameters that own memory, such as strings, would leak.
	Parms.SetNumZeroed(Add->ParmsSize);
	Add->InitializeParms(Parms.GetData());
	*Add->GetOwnProperties()[0]->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 2;
	*Add->GetOwnProperties()[1]->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 3;
	O->ProcessEvent(Add, Parms.GetData());
	// The result includes the object's own Count, 100 + 2 + 3, and comes back in the same block as
	// the arguments. The call by name below gives 100 + 1 + 2 in the same way.
	EXPECT_EQ(*Add->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Parms.GetData()), 105);
	Add->DestroyParms(Parms.GetData());

	int32 Sum = 0;
	EXPECT_TRUE(QLX::CallFunctionByName<int32>(O, FName(TEXT("Add")), &Sum, 1, 2));
	EXPECT_EQ(Sum, 103);

	O->Text = TEXT("!");
	TArray<FString> Out;
	// A void function takes null in place of the result address. The call joins "Hi" with the
	// object's Text, "!", and hands the array back through Out.
	EXPECT_TRUE(QLX::CallFunctionByName<void>(O, FName(TEXT("Fill")), nullptr, FString(TEXT("Hi")), Out));
	EXPECT_EQ(Out, TArray<FString>{FString(TEXT("Hi!"))}) << "out parameters come back";

	// Wrong argument types and unknown names are refused, not called.
	EXPECT_FALSE(QLX::CallFunctionByName<int32>(O, FName(TEXT("Add")), &Sum, 1.5f, 2));
	EXPECT_FALSE(QLX::CallFunctionByName<void>(O, FName(TEXT("Missing")), nullptr));
}

TEST(Reflection, HandWrittenThunkTakesAnyArray)
{
	UTestEmitter* Emitter = NewObject<UTestEmitter>();
	UFunction* Count = Emitter->FindFunction(FName(TEXT("CountElements")));
	ASSERT_NE(Count, nullptr);

	TArray<FString> Words = {TEXT("a"), TEXT("b")};
	// Borrowed from UTestObject only to describe an array of strings; the array passed below is a
	// local that belongs to no object.
	FArrayProperty* WordsProp = CastField<FArrayProperty>(UTestObject::StaticClass()->FindPropertyByName(FName(TEXT("Words"))));
	ASSERT_NE(WordsProp, nullptr);
	int32 Result = 0;
	// Each argument is a pair of property and value address. The thunk can therefore learn the
	// element type at run time, and Words must outlive the call because the frame only points to
	// it.
	FFrame Stack(Emitter, Count, TArray<FFrameArg>{{WordsProp, &Words}});
	Count->Invoke(Emitter, Stack, &Result);
	EXPECT_EQ(Result, 2);
	EXPECT_EQ(Emitter->LastKind, TEXT("FString"));
}

TEST(Reflection, DynamicDelegatesSkipDestroyedTargets)
{
	UTestEmitter* Emitter = NewObject<UTestEmitter>();
	UTestObject* First = NewObject<UTestObject>();
	UTestObject* Second = NewObject<UTestObject>();

	Emitter->Signal.BindUFunction(First, FName(TEXT("Receive")));
	ASSERT_TRUE(Emitter->Signal.IsBound());
	Emitter->Signal.Execute(4, TEXT("single"));
	EXPECT_EQ(First->Count, 4);
	EXPECT_EQ(First->Text, TEXT("single"));

	Emitter->OnBroadcast.AddDynamic(First, &UTestObject::Receive);
	Emitter->OnBroadcast.AddDynamic(Second, &UTestObject::Receive);
	// Second is already bound to Receive, so the unique form adds nothing and the list stays at
	// two entries.
	Emitter->OnBroadcast.AddUniqueDynamic(Second, &UTestObject::Receive);
	EXPECT_EQ(Emitter->OnBroadcast.Num(), 2);
	Emitter->OnBroadcast.Broadcast(1, TEXT("all"));
	// 4 from the single delegate plus 1 from the broadcast.
	EXPECT_EQ(First->Count, 5);
	EXPECT_EQ(Second->Count, 1);

	First->MarkPendingKill();
	EXPECT_FALSE(Emitter->Signal.IsBound());
	EXPECT_FALSE(Emitter->Signal.ExecuteIfBound(1, TEXT("gone")));
	// First is still in the list when this starts. It stays at 5, Second goes from 1 to 11, and
	// the list shrinks from two entries to one.
	Emitter->OnBroadcast.Broadcast(10, TEXT("after"));
	EXPECT_EQ(First->Count, 5) << "a destroyed target is skipped";
	EXPECT_EQ(Second->Count, 11);
	EXPECT_EQ(Emitter->OnBroadcast.Num(), 1) << "and dropped";

	Emitter->OnBroadcast.RemoveDynamic(Second, &UTestObject::Receive);
	EXPECT_FALSE(Emitter->OnBroadcast.IsBound());

	// A function name the target does not have is not bound.
	Emitter->Signal.BindUFunction(Second, FName(TEXT("NoSuchFunction")));
	EXPECT_FALSE(Emitter->Signal.IsBound());

	UFunction* Signature = FTestSignal::GetSignature();
	ASSERT_NE(Signature, nullptr);
	// The signature function is named after the delegate type without its F, plus a fixed suffix.
	EXPECT_EQ(Signature->GetName(), TEXT("TestSignal__DelegateSignature"));
	EXPECT_EQ(Signature->NumParms, 2);
	EXPECT_EQ(Signature->GetOwnProperties()[1]->GetName(), TEXT("Why"));
}

// An event from one declaration: the caller runs the implementation; the stub, a
// null object and one without the interface each log one error and answer the default.
TEST(Reflection, InterfaceEventsRunTheImplementationAndFailAlike)
{
	UTestScored* Scored = NewObject<UTestScored>();
	// 102 can only come from the implementation, as the failing calls below answer 0.
	EXPECT_EQ(ITestScorer::Execute_Score(Scored, TEXT("Ann"), 2), 102);

	struct FRow
	{
		const char* What;
		// Wrapped in a function so that the call runs while the row's capture exists, not while
		// the table is being built.
		std::function<int32()> Call;
		const TCHAR* Logged;
	};
	// Calling Score directly through the interface pointer reaches the stub even on an object that
	// implements the event. The stranger is given a fixed name because the expected message
	// contains it.
	const FRow Rows[] = {
		{"stub", [&] { return static_cast<ITestScorer*>(Scored)->Score(TEXT("Ann"), 2); }, TEXT("Call Execute_Score instead")},
		{"null", [] { return ITestScorer::Execute_Score(nullptr, TEXT("Ann"), 2); }, TEXT("Score refused: None does not implement TestScorer")},
		{"stranger", [] { return ITestScorer::Execute_Score(NewObject<UTestObject>(GetTransientPackage(), FName(TEXT("Stranger"))), TEXT("Ann"), 2); },
		 TEXT("Score refused: Stranger does not implement TestScorer")},
	};
	for (const FRow& Row : Rows)
	{
		// A new capture for each row, so the error count covers that row alone.
		FOutputDeviceCapture Capture;
		EXPECT_EQ(Row.Call(), 0) << Row.What;
		EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1) << Row.What;
		EXPECT_TRUE(Capture.Contains(Row.Logged)) << Row.What;
	}
}

TEST(Reflection, InterfacesPreferTheOverrideAndRefuseOthers)
{
	UTestPolite* Polite = NewObject<UTestPolite>();
	UTestPlainGreeter* Plain = NewObject<UTestPlainGreeter>();
	UTestObject* Stranger = NewObject<UTestObject>();

	EXPECT_TRUE(Polite->Implements(UTestGreeter::StaticClass()));
	EXPECT_FALSE(Stranger->Implements(UTestGreeter::StaticClass()));
	EXPECT_EQ(ITestGreeter::Execute_Greet(Polite, TEXT("Ann")), TEXT("Good day, Ann"));
	EXPECT_EQ(ITestGreeter::Execute_Greet(Plain, TEXT("Ann")), TEXT("Hello Ann"));
	EXPECT_EQ(ITestGreeter::Execute_Greet(Stranger, TEXT("Ann")), TEXT("")) << "refused, no crash";
	EXPECT_EQ(ITestGreeter::Execute_Greet(nullptr, TEXT("Ann")), TEXT(""));

	// The cast starts from UObject*, another base of the same object, so the interface may lie at
	// a different address. The result is compared with what the static conversion from the full
	// type gives.
	ITestGreeter* Native = Cast<ITestGreeter>(static_cast<UObject*>(Polite));
	ASSERT_NE(Native, nullptr);
	EXPECT_EQ(Native, static_cast<ITestGreeter*>(Polite));
	EXPECT_EQ(Cast<ITestGreeter>(static_cast<UObject*>(Stranger)), nullptr);

	TScriptInterface<ITestGreeter> Script(Polite);
	EXPECT_EQ(Script.GetObject(), Polite);
	EXPECT_EQ(Script->Greet(TEXT("Bo")), TEXT("Good day, Bo"));
	// Constructing from an object without the interface does not fail; it leaves a null interface
	// pointer, which has to be checked before calling through the arrow.
	TScriptInterface<ITestGreeter> Empty(Stranger);
	EXPECT_EQ(Empty.GetInterface(), nullptr);
}

// A member offset that does not lie wholly inside the type stops registration.
TEST(ReflectionDeathTest, AMemberOutsideItsTypeStopsRegistration)
{
	// This style starts the test program anew for each death check instead of only forking it, so
	// threads already running cannot disturb the child.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The builder works on the shared, already registered struct. The refused calls run in child
	// processes, so this process keeps its description unchanged.
	QLX::TStructBuilder<FTestInner> Builder(FTestInner::StaticStruct());
	const int32 Size = static_cast<int32>(sizeof(FTestInner));
	// Three bytes remain at this offset, fewer than A needs, so a check of the start alone would
	// let it pass; the member's size has to be included.
	EXPECT_DEATH(Builder.Property(TEXT("A"), Size - 3, &FTestInner::A), "a registered member lies outside its type");
	EXPECT_DEATH(Builder.Property(TEXT("A"), -1, &FTestInner::A), "a registered member lies outside its type");
	// An offset equal to the size is the first one past the end, so nothing of the member would
	// lie inside.
	EXPECT_DEATH(Builder.Property(TEXT("Label"), Size, &FTestInner::Label), "a registered member lies outside its type");
}
