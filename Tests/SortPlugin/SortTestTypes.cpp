/*
 * Describes the test classes from the header to the reflection system under one script package.
 * The predicates are listed as callable functions, the comparator's methods as events together
 * with the interfaces they belong to. A function that is only declared in the header is not
 * described here until it gets its own entry.
 */
#include "SortTestTypes.h"

#define SORT_TEST_PACKAGE TEXT("/Script/SortPluginTests")

IMPLEMENT_QLX_CLASS(UTestPredicates, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	// Names are given in the order of the C++ parameters, with Result last. Several predicates
	// leave their parameters unnamed in the header, so these lists are where the names come from.
	const std::initializer_list<const TCHAR*> Pair = {TEXT("A"), TEXT("B"), TEXT("Result")};
	const std::initializer_list<const TCHAR*> One = {TEXT("Value"), TEXT("Result")};
	QLX_FUNCTION(IntLess, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(IntKeepResult, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(IntRandom, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(IntAlways, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(IntMutating, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(FloatLess, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(FloatRandom, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(StringLess, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(StringRandom, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(NameLess, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(VectorLessX, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(ObjectLess, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(ActorLessX, FUNC_BlueprintCallable, Pair);
	QLX_FUNCTION(ActorIsSet, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(IntIsEven, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(IntEvenMutating, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(IntKeepFilter, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(FloatPositive, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(StringAlways, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(NameIsNone, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(VectorAboveGround, FUNC_BlueprintCallable, One);
	QLX_FUNCTION(ObjectIsSet, FUNC_BlueprintCallable, One);
}

IMPLEMENT_QLX_CLASS(UTestComparator, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	// CompareFloat must stay off this list: the header overrides it natively to stand for an event
	// that is not implemented.
	QLX_FUNCTION(CompareInteger, FUNC_Event | FUNC_BlueprintEvent, {TEXT("A"), TEXT("B")});
	QLX_FUNCTION(CompareString, FUNC_Event | FUNC_BlueprintEvent, {TEXT("A"), TEXT("B")});
	QLX_FUNCTION(FilterVector, FUNC_Event | FUNC_BlueprintEvent, {TEXT("A")});
	Builder.Interface<IArrayComparator>();
	Builder.Interface<IArrayFilter>();
}

IMPLEMENT_QLX_CLASS(UTestSilentComparator, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	// Declares the interface without any event, so the object has the interface type but
	// implements none of its comparisons.
	Builder.Interface<IArrayComparator>();
}

IMPLEMENT_QLX_CLASS(ATestSpot, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Root));
}
