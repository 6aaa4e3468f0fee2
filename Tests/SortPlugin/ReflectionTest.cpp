/*
 * Checks, through the reflection data, the Blueprint surface of the module: function names,
 * parameter order and flags, delegate signatures and interface events. Expected shapes sit in
 * tables of rows, and ParamsOf turns a reflected function into a list of parameters to hold
 * against a row. Later tests make real calls, by name through CallFunctionByName and through the
 * Execute_ callers of the interfaces, and the last one captures the log to see what a refused call
 * reports. Names and parameter order are part of what is tested, so a rename in the plugin needs
 * the matching row changed here.
 */
#include "SortTestTypes.h"

#include "Misc/OutputDeviceCapture.h"
#include "Modules/ModuleManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
	// One expected function. Params lists inputs and outputs in declaration order but leaves out
	// the return value, so ClosestActor has five names and bReturns false. The list does not own
	// its array, which lives as long as the row it was written in, so a later assignment of a new
	// list would dangle.
	struct FFunctionRow
	{
		const TCHAR* Name;
		std::initializer_list<const TCHAR*> Params;
		bool bReturns;
		// Compared for equality, so a function that gains the pure flag fails just as one that
		// loses it. In the table it is set for the three Random functions and SplitString.
		bool bPure;
	};


	// Every Blueprint function of the library, with its parameters in order.
	const FFunctionRow GLibraryFunctions[] = {
		{TEXT("SortActor"), {TEXT("Array"), TEXT("Actor"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortActorRef"), {TEXT("Array"), TEXT("Actor"), TEXT("bIsAscending")}, false, false},
		{TEXT("SortFloat"), {TEXT("Array"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortFloatRef"), {TEXT("Array"), TEXT("bIsAscending")}, false, false},
		{TEXT("SortInteger"), {TEXT("Array"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortIntegerRef"), {TEXT("Array"), TEXT("bIsAscending")}, false, false},
		{TEXT("SortName"), {TEXT("Array"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortNameRef"), {TEXT("Array"), TEXT("bIsAscending")}, false, false},
		{TEXT("SortString"), {TEXT("Array"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortStringRef"), {TEXT("Array"), TEXT("bIsAscending")}, false, false},
		{TEXT("SortVector"), {TEXT("Array"), TEXT("Origin"), TEXT("bIsAscending")}, true, false},
		{TEXT("SortVectorRef"), {TEXT("Array"), TEXT("Origin"), TEXT("bIsAscending")}, false, false},
		{TEXT("ReverseActor"), {TEXT("Array")}, true, false},
		{TEXT("ReverseFloat"), {TEXT("Array")}, true, false},
		{TEXT("ReverseInteger"), {TEXT("Array")}, true, false},
		{TEXT("ReverseName"), {TEXT("Array")}, true, false},
		{TEXT("ReverseObject"), {TEXT("Array")}, true, false},
		{TEXT("ReverseString"), {TEXT("Array")}, true, false},
		{TEXT("ReverseVector"), {TEXT("Array")}, true, false},
		{TEXT("RandomFloat"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, true, true},
		{TEXT("RandomInteger"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, true, true},
		{TEXT("RandomVector"), {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")}, true, true},
		{TEXT("ToActorSet"), {TEXT("Array")}, true, false},
		{TEXT("ToFloatSet"), {TEXT("Array")}, true, false},
		{TEXT("ToIntegerSet"), {TEXT("Array")}, true, false},
		{TEXT("ToNameSet"), {TEXT("Array")}, true, false},
		{TEXT("ToObjectSet"), {TEXT("Array")}, true, false},
		{TEXT("ToStringSet"), {TEXT("Array")}, true, false},
		{TEXT("ToVectorSet"), {TEXT("Array")}, true, false},
		{TEXT("SplitString"), {TEXT("String"), TEXT("Separator"), TEXT("SearchCase"), TEXT("RemoveEmptyString")}, true, true},
		{TEXT("PredicateSortActor"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortActorRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterActor"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortFloat"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortFloatRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterFloat"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortInteger"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortIntegerRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterInteger"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortName"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortNameRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterName"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortObject"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortObjectRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterObject"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortString"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortStringRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterString"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortVector"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("PredicateSortVectorRef"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, false, false},
		{TEXT("PredicateFilterVector"), {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")}, true, false},
		{TEXT("ClampFloat"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, true, false},
		{TEXT("ClampFloatRef"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, false, false},
		{TEXT("ClampInteger"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, true, false},
		{TEXT("ClampIntegerRef"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, false, false},
		{TEXT("ClampVectorSize"), {TEXT("Array"), TEXT("MinSize"), TEXT("MaxSize"), TEXT("bOnly2D")}, true, false},
		{TEXT("ClampVectorSizeRef"), {TEXT("Array"), TEXT("MinSize"), TEXT("MaxSize"), TEXT("bOnly2D")}, false, false},
		{TEXT("ClosestActor"), {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")}, false, false},
		{TEXT("FarthestActor"), {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")}, false, false},
		{TEXT("ClosestLocation"), {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")}, false, false},
		{TEXT("FarthestLocation"), {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")}, false, false},
		{TEXT("ExtractActor"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractFloat"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractInteger"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractName"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractObject"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractString"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("ExtractVector"), {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")}, true, false},
		{TEXT("FilterMatch"), {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Index")}, true, false},
		{TEXT("FilterMatches"), {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Indexes")}, true, false},
		{TEXT("MaximumFloatIndex"), {TEXT("Array")}, true, false},
		{TEXT("MaximumIntegerIndex"), {TEXT("Array")}, true, false},
		{TEXT("MinimumFloatIndex"), {TEXT("Array")}, true, false},
		{TEXT("MinimumIntegerIndex"), {TEXT("Array")}, true, false},
		{TEXT("MinMaxFloatNormalization"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, true, false},
		{TEXT("MinMaxIntegerNormalization"), {TEXT("Array"), TEXT("Min"), TEXT("Max")}, true, false},
		{TEXT("AverageFloat"), {TEXT("Array")}, true, false},
		{TEXT("AverageInteger"), {TEXT("Array")}, true, false},
	};

	// Lists the parameters in declaration order, which the callers rely on when they index the
	// result. A function's own properties can also hold locals, hence the CPF_Parm test. The
	// return value carries CPF_Parm as well, so it is left out by its own flag unless bWithReturn
	// asks for it.
	TArray<FProperty*> ParamsOf(const UFunction* Function, bool bWithReturn = false)
	{
		TArray<FProperty*> Result;
		for (FProperty* P : Function->GetOwnProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && (bWithReturn || !P->HasAnyPropertyFlags(CPF_ReturnParm))) Result.Add(P);
		return Result;
	}
}

TEST(SortPluginReflection, TheModuleIsRegistered)
{
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("SortPlugin")));
	EXPECT_NE(FModuleManager::Get().LoadModule(FName(TEXT("SortPlugin"))), nullptr);
}

TEST(SortPluginReflection, EveryLibraryFunctionWithItsParameters)
{
	UClass* Class = USortPluginBPLibrary::StaticClass();
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class->GetName(), TEXT("SortPluginBPLibrary"));
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/SortPlugin.SortPluginBPLibrary"));
	EXPECT_EQ(Class->GetSuperClass(), UBlueprintFunctionLibrary::StaticClass());
	// The table and the class are compared both ways: each of the 78 rows must be found below, and
	// the class may hold 78 functions and no more. A new library function therefore needs a row
	// and both counts raised, or this test fails even though nothing else broke.
	ASSERT_EQ(std::size(GLibraryFunctions), 78u);
	EXPECT_EQ(Class->GetFunctionMap().Num(), 78);

	for (const FFunctionRow& Row : GLibraryFunctions)
	{
		// The false keeps the search to this class, so a function inherited from the base would
		// not satisfy a row.
		const UFunction* Function = Class->FindFunctionByName(FName(Row.Name), false);
		ASSERT_NE(Function, nullptr) << FString(Row.Name).ToUtf8();
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintCallable))
			<< FString(Row.Name).ToUtf8();
		EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), Row.bPure) << FString(Row.Name).ToUtf8();
		const TArray<FProperty*> Params = ParamsOf(Function);
		// The counts must agree before the loop indexes Params once per expected name; with fewer
		// real parameters it would run past the end.
		ASSERT_EQ(Params.Num(), static_cast<int32>(Row.Params.size())) << FString(Row.Name).ToUtf8();
		int32 I = 0;
		for (const TCHAR* Name : Row.Params) EXPECT_EQ(Params[I++]->GetName(), Name) << FString(Row.Name).ToUtf8();
		const FProperty* Return = Function->GetReturnProperty();
		EXPECT_EQ(Return != nullptr, Row.bReturns) << FString(Row.Name).ToUtf8();
		if (Return)
		{
			EXPECT_EQ(Return->GetName(), TEXT("ReturnValue"));
		}
	}
}

// The input forms show in the parameter flags: by value, by reference (Ref), const
// reference (read-only), outputs.
TEST(SortPluginReflection, InputFormsAndTypes)
{
	UClass* Class = USortPluginBPLibrary::StaticClass();
	// Fetches one parameter by its zero-based position, in the same order as in the table above.
	// It expects the function to exist and to have that many parameters.
	const auto Param = [Class](const TCHAR* Function, int32 Index) { return ParamsOf(Class->FindFunctionByName(FName(Function)))[Index]; };

	// By value means that neither flag is set, so the caller's array stays as it was. The Ref form
	// carries both, which is what lets the sorted array be written back.
	EXPECT_FALSE(Param(TEXT("SortFloat"), 0)->HasAnyPropertyFlags(CPF_ReferenceParm | CPF_OutParm));
	EXPECT_TRUE(Param(TEXT("SortFloatRef"), 0)->HasAllPropertyFlags(CPF_ReferenceParm | CPF_OutParm));
	EXPECT_TRUE(Param(TEXT("ReverseString"), 0)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Param(TEXT("FilterMatches"), 3)->HasAllPropertyFlags(CPF_OutParm));
	EXPECT_TRUE(Param(TEXT("ClosestLocation"), 2)->HasAllPropertyFlags(CPF_OutParm));
	EXPECT_EQ(Param(TEXT("SortVector"), 1)->GetCPPType(), TEXT("FVector"));

	// The enum parameter is stored as one byte with the enum attached. The casts here give null
	// for a different property type, so each is checked before use.
	const FByteProperty* SearchCase = dynamic_cast<const FByteProperty*>(Param(TEXT("SplitString"), 2));
	ASSERT_NE(SearchCase, nullptr);
	ASSERT_NE(SearchCase->Enum, nullptr);
	EXPECT_EQ(SearchCase->Enum->GetPathName(), TEXT("/Script/CoreUObject.ESearchCase"));
	// Pins the numeric value, because the parameter travels as a byte and a reordered enum would
	// change which mode a stored 1 selects.
	EXPECT_EQ(SearchCase->Enum->GetValueByNameString(TEXT("IgnoreCase")), 1);

	const FDelegateProperty* Predicate = dynamic_cast<const FDelegateProperty*>(Param(TEXT("PredicateSortInteger"), 1));
	ASSERT_NE(Predicate, nullptr);
	// Compares pointers: the parameter must refer to the very signature object of
	// FIntSortDelegate, not to one that merely looks alike.
	EXPECT_EQ(Predicate->SignatureFunction, FIntSortDelegate::GetSignature());
	const FSetProperty* Set = dynamic_cast<const FSetProperty*>(Class->FindFunctionByName(FName(TEXT("ToVectorSet")))->GetReturnProperty());
	ASSERT_NE(Set, nullptr);
	EXPECT_EQ(Set->ElementProp->GetCPPType(), TEXT("FVector"));
}

TEST(SortPluginReflection, DelegateSignatures)
{
	// Sort signatures take two operands and Result, filter signatures one Value and Result. The
	// answer travels through Result, so its name and its last position belong to the contract.
	struct FRow
	{
		const TCHAR* Path;
		UFunction* Signature;
		std::initializer_list<const TCHAR*> Params;
	};
	const FRow Rows[] = {
		{TEXT("IntSortDelegate__DelegateSignature"), FIntSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("FloatSortDelegate__DelegateSignature"), FFloatSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("StringSortDelegate__DelegateSignature"), FStringSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("NameSortDelegate__DelegateSignature"), FNameSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("VectorSortDelegate__DelegateSignature"), FVectorSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("ActorSortDelegate__DelegateSignature"), FActorSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("ObjectSortDelegate__DelegateSignature"), FObjectSortDelegate::GetSignature(), {TEXT("A"), TEXT("B"), TEXT("Result")}},
		{TEXT("IntFilterDelegate__DelegateSignature"), FIntFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("FloatFilterDelegate__DelegateSignature"), FFloatFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("StringFilterDelegate__DelegateSignature"), FStringFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("NameFilterDelegate__DelegateSignature"), FNameFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("VectorFilterDelegate__DelegateSignature"), FVectorFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("ActorFilterDelegate__DelegateSignature"), FActorFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
		{TEXT("ObjectFilterDelegate__DelegateSignature"), FObjectFilterDelegate::GetSignature(), {TEXT("Value"), TEXT("Result")}},
	};
	for (const FRow& Row : Rows)
	{
		const FString Path = FString(TEXT("/Script/SortPlugin.")) + Row.Path;
		// With a null outer the name is taken as a full path, package included. The object found
		// that way must be the same one that GetSignature returns.
		UFunction* Found = FindObject<UFunction>(nullptr, *Path);
		ASSERT_NE(Found, nullptr) << Path.ToUtf8();
		EXPECT_EQ(Found, Row.Signature);
		EXPECT_TRUE(Found->HasAnyFunctionFlags(FUNC_Delegate));
		// Single-cast is required, as a sort or filter needs one answer per question.
		EXPECT_FALSE(Found->HasAnyFunctionFlags(FUNC_MulticastDelegate));
		EXPECT_EQ(Found->GetReturnProperty(), nullptr);
		const TArray<FProperty*> Params = ParamsOf(Found);
		ASSERT_EQ(Params.Num(), static_cast<int32>(Row.Params.size()));
		int32 I = 0;
		for (const TCHAR* Name : Row.Params) EXPECT_EQ(Params[I++]->GetName(), Name);
		// The function returns nothing, so the answer has to travel back through this reference.
		// Without it, a bound function would write to a copy and the library would keep its
		// starting value.
		EXPECT_TRUE(Params.Last()->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm)) << "Result answers by reference";
		EXPECT_EQ(Params.Last()->GetCPPType(), TEXT("bool"));
	}
}

// Calls by name reach the library through its thunks, Ref forms writing back.
TEST(SortPluginReflection, CallsByNameRunTheFunctions)
{
	// The library functions are static, so the class default object is enough to call them on, and
	// no instance has to be made.
	UObject* Library = USortPluginBPLibrary::StaticClass()->GetDefaultObject();
	TArray<int32> Sorted;
	// The last argument is bIsAscending, so false gives 3, 2, 1. The sorted copy comes back
	// through the pointer.
	ASSERT_TRUE(QLX::CallFunctionByName<TArray<int32>>(Library, FName(TEXT("SortInteger")), &Sorted, TArray<int32>({3, 1, 2}), false));
	EXPECT_EQ(Sorted, TArray<int32>({3, 2, 1}));

	TArray<FString> Words = {TEXT("b"), TEXT("A"), TEXT("c")};
	// A Ref form returns nothing, so the type is void and the result pointer null. Words goes in
	// as a variable, since the call writes the sorted array back into it.
	ASSERT_TRUE(QLX::CallFunctionByName<void>(Library, FName(TEXT("SortStringRef")), nullptr, Words, true));
	EXPECT_EQ(Words, TArray<FString>({TEXT("A"), TEXT("b"), TEXT("c")}));

	TArray<FString> Pieces;
	// Ignoring case, "x" matches both X and x in "aXbxc" and gives a, b and c. With case it would
	// split only at the second one and give two pieces, aXb and c.
	ASSERT_TRUE(QLX::CallFunctionByName<TArray<FString>>(Library, FName(TEXT("SplitString")), &Pieces, FString(TEXT("aXbxc")), FString(TEXT("x")),
														 TEnumAsByte<ESearchCase::Type>(ESearchCase::IgnoreCase), false));
	EXPECT_EQ(Pieces.Num(), 3);

	bool bFound = false;
	int32 Index = 0;
	FString First;
	// The pattern b$ matches text ending in b, so xy is passed over and ab at index 1 is the first
	// match. bFound and Index start as false and 0, so the checks below show that the call wrote
	// both.
	ASSERT_TRUE(QLX::CallFunctionByName<FString>(Library, FName(TEXT("FilterMatch")), &First, TArray<FString>({TEXT("xy"), TEXT("ab")}),
												 FString(TEXT("b$")), bFound, Index));
	EXPECT_TRUE(bFound);
	EXPECT_EQ(Index, 1);
	EXPECT_EQ(First, TEXT("ab"));
}

// The comparator has six events with two operands, the filter six with one. The rows and the count
// of six functions per class together leave no room for an extra or missing event.
TEST(SortPluginInterfaces, ReflectionOfTheInterfaces)
{
	struct FRow
	{
		UClass* Interface;
		const TCHAR* Event;
		int32 NumParams;
	};
	const FRow Rows[] = {
		{UArrayComparator::StaticClass(), TEXT("CompareFloat"), 2},	  {UArrayComparator::StaticClass(), TEXT("CompareInteger"), 2},
		{UArrayComparator::StaticClass(), TEXT("CompareName"), 2},	  {UArrayComparator::StaticClass(), TEXT("CompareObject"), 2},
		{UArrayComparator::StaticClass(), TEXT("CompareString"), 2},  {UArrayComparator::StaticClass(), TEXT("CompareVector"), 2},
		{UArrayFilter::StaticClass(), TEXT("FilterFloat"), 1},		  {UArrayFilter::StaticClass(), TEXT("FilterInteger"), 1},
		{UArrayFilter::StaticClass(), TEXT("FilterName"), 1},		  {UArrayFilter::StaticClass(), TEXT("FilterObject"), 1},
		{UArrayFilter::StaticClass(), TEXT("FilterString"), 1},		  {UArrayFilter::StaticClass(), TEXT("FilterVector"), 1},
	};
	EXPECT_EQ(UArrayComparator::StaticClass()->GetPathName(), TEXT("/Script/SortPlugin.ArrayComparator"));
	EXPECT_EQ(UArrayFilter::StaticClass()->GetPathName(), TEXT("/Script/SortPlugin.ArrayFilter"));
	for (UClass* Interface : {UArrayComparator::StaticClass(), UArrayFilter::StaticClass()})
	{
		EXPECT_TRUE(Interface->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));
		EXPECT_EQ(Interface->GetSuperClass(), UInterface::StaticClass());
		EXPECT_EQ(Interface->GetFunctionMap().Num(), 6);
	}
	for (const FRow& Row : Rows)
	{
		const UFunction* Event = Row.Interface->FindFunctionByName(FName(Row.Event), false);
		ASSERT_NE(Event, nullptr) << FString(Row.Event).ToUtf8();
		// An event without the native flag has no C++ body to fall back on, so a class that leaves
		// it out answers with the default false, which the caller tests below rely on.
		EXPECT_TRUE(Event->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent));
		EXPECT_FALSE(Event->HasAnyFunctionFlags(FUNC_Native)) << "no native body";
		const TArray<FProperty*> Params = ParamsOf(Event);
		ASSERT_EQ(Params.Num(), Row.NumParams);
		EXPECT_EQ(Params[0]->GetName(), TEXT("A"));
		if (Row.NumParams == 2)
		{
			EXPECT_EQ(Params[1]->GetName(), TEXT("B"));
		}
		ASSERT_NE(Event->GetReturnProperty(), nullptr);
		EXPECT_EQ(Event->GetReturnProperty()->GetCPPType(), TEXT("bool"));
	}
}

// Execute_ runs a class's implementation; without one the answer is false; an object
// that does not implement the interface is refused.
TEST(SortPluginInterfaces, ExecuteCallersReachImplementations)
{
	UTestComparator* Comparator = NewObject<UTestComparator>();
	UTestSilentComparator* Silent = NewObject<UTestSilentComparator>();
	UTestPredicates* Stranger = NewObject<UTestPredicates>();

	// Asking both ways round shows that the operands arrive in order and that the answer is not a
	// constant: 5 against 2 is true, 2 against 5 false.
	EXPECT_TRUE(IArrayComparator::Execute_CompareInteger(Comparator, 5, 2));
	EXPECT_FALSE(IArrayComparator::Execute_CompareInteger(Comparator, 2, 5));
	EXPECT_TRUE(IArrayComparator::Execute_CompareString(Comparator, TEXT("a"), TEXT("bb")));
	EXPECT_TRUE(IArrayFilter::Execute_FilterVector(Comparator, FVector(0.f, 0.f, 1.f)));
	EXPECT_FALSE(IArrayFilter::Execute_FilterVector(Comparator, FVector(0.f, 0.f, -1.f)));
	EXPECT_FALSE(IArrayComparator::Execute_CompareFloat(Comparator, 1.f, 2.f)) << "a native override alone is no implementation";
	EXPECT_FALSE(IArrayComparator::Execute_CompareVector(Comparator, FVector(), FVector()));
	EXPECT_FALSE(IArrayFilter::Execute_FilterName(Comparator, FName(TEXT("x"))));

	// Silent has the interface but no implementation of this event, so it is accepted and the
	// answer is the default false. That differs from the refusals below, though the returned value
	// is the same.
	EXPECT_FALSE(IArrayComparator::Execute_CompareName(Silent, FName(TEXT("a")), FName(TEXT("b"))));
	UObject* Null = nullptr;
	EXPECT_FALSE(IArrayComparator::Execute_CompareObject(Silent, Null, Null));

	// False alone cannot tell a refusal from a negative answer. The next test tells them apart by
	// the log.
	EXPECT_FALSE(IArrayComparator::Execute_CompareInteger(Stranger, 5, 2));
	EXPECT_FALSE(IArrayFilter::Execute_FilterInteger(nullptr, 1));
}

// The one failure rule: a direct call of a stub, a null object and an object
// without the interface each log one error and answer false.
TEST(SortPluginInterfaces, StubsAndRefusedCallersLogAndAnswerFalse)
{
	UTestSilentComparator* Silent = NewObject<UTestSilentComparator>();
	UTestComparator* Comparator = NewObject<UTestComparator>();
	struct FRow
	{
		const char* What;
		// The call is stored and not made here, so that it runs only once the capture in the loop
		// exists.
		std::function<bool()> Call;
		const TCHAR* Logged;
	};
	// The first two rows cast to the interface and call its C++ function directly, which reaches
	// the stub that points to the Execute_ form. The other two go through Execute_ with an object
	// it must refuse. A null object is named None in the log, and the fourth row names its object
	// Stranger so that the expected text is known in advance. The [&] lambdas use the locals
	// above, so the rows must not outlive this function.
	const FRow Rows[] = {
		{"comparator stub", [&] { return static_cast<IArrayComparator*>(Silent)->CompareName(FName(TEXT("a")), FName(TEXT("b"))); },
		 TEXT("Call Execute_CompareName instead (ArrayComparator)")},
		{"filter stub", [&] { return static_cast<IArrayFilter*>(Comparator)->FilterInteger(1); }, TEXT("Call Execute_FilterInteger instead (ArrayFilter)")},
		{"null object", [] { return IArrayFilter::Execute_FilterInteger(nullptr, 1); }, TEXT("FilterInteger refused: None does not implement ArrayFilter")},
		{"object without the interface",
		 [] { return IArrayComparator::Execute_CompareInteger(NewObject<UTestPredicates>(GetTransientPackage(), FName(TEXT("Stranger"))), 5, 2); },
		 TEXT("CompareInteger refused: Stranger does not implement ArrayComparator")},
	};
	for (const FRow& Row : Rows)
	{
		FOutputDeviceCapture Capture;
		EXPECT_FALSE(Row.Call()) << Row.What;
		// Exactly one: a refusal that logs twice, or stays silent, fails even when the answer is
		// false. The capture is made anew for each row, which keeps errors of earlier rows out of
		// the count.
		EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1) << Row.What;
		EXPECT_TRUE(Capture.Contains(Row.Logged)) << Row.What;
	}
}
