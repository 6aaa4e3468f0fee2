#include "SortTestTypes.h"

#define SORT_TEST_PACKAGE TEXT("/Script/SortPluginTests")

IMPLEMENT_QLX_CLASS(UTestPredicates, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	const std::initializer_list<const TCHAR*> Pair = {TEXT("A"), TEXT("B"), TEXT("Result")};
	const std::initializer_list<const TCHAR*> One = {TEXT("Value"), TEXT("Result")};
	Builder.Function<&ThisClass::IntLess>(TEXT("IntLess"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::IntKeepResult>(TEXT("IntKeepResult"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::IntRandom>(TEXT("IntRandom"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::IntAlways>(TEXT("IntAlways"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::IntMutating>(TEXT("IntMutating"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::FloatLess>(TEXT("FloatLess"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::FloatRandom>(TEXT("FloatRandom"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::StringLess>(TEXT("StringLess"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::StringRandom>(TEXT("StringRandom"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::NameLess>(TEXT("NameLess"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::VectorLessX>(TEXT("VectorLessX"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::ObjectLess>(TEXT("ObjectLess"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::ActorLessX>(TEXT("ActorLessX"), FUNC_BlueprintCallable, Pair);
	Builder.Function<&ThisClass::ActorIsSet>(TEXT("ActorIsSet"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::IntIsEven>(TEXT("IntIsEven"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::IntEvenMutating>(TEXT("IntEvenMutating"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::IntKeepFilter>(TEXT("IntKeepFilter"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::FloatPositive>(TEXT("FloatPositive"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::StringAlways>(TEXT("StringAlways"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::NameIsNone>(TEXT("NameIsNone"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::VectorAboveGround>(TEXT("VectorAboveGround"), FUNC_BlueprintCallable, One);
	Builder.Function<&ThisClass::ObjectIsSet>(TEXT("ObjectIsSet"), FUNC_BlueprintCallable, One);
}

IMPLEMENT_QLX_CLASS(UTestComparator, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Function<&ThisClass::CompareInteger>(TEXT("CompareInteger"), FUNC_Event | FUNC_BlueprintEvent, {TEXT("A"), TEXT("B")});
	Builder.Function<&ThisClass::CompareString>(TEXT("CompareString"), FUNC_Event | FUNC_BlueprintEvent, {TEXT("A"), TEXT("B")});
	Builder.Function<&ThisClass::FilterVector>(TEXT("FilterVector"), FUNC_Event | FUNC_BlueprintEvent, {TEXT("A")});
	Builder.Interface<IArrayComparator>();
	Builder.Interface<IArrayFilter>();
}

IMPLEMENT_QLX_CLASS(UTestSilentComparator, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<IArrayComparator>();
}

IMPLEMENT_QLX_CLASS(ATestSpot, SORT_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Root));
}
