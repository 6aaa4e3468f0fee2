/*
 * Registers with the reflection system the enum, struct, classes, interfaces and delegates
 * declared in the header, so that they can be used by name. The braces after a struct or class
 * macro list the members and functions reflection is to know, and a member missing there, such as
 * NotReflected, stays plain C++. One function, execCountElements, is a thunk that takes its
 * argument off the script stack by hand, so its parameters are also spelled out by hand where its
 * class is registered.
 */
#include "TestTypes.h"

#define TEST_PACKAGE TEXT("/Script/QLXTests")

IMPLEMENT_QLX_ENUM(ETestColor, TEST_PACKAGE)
{
	QLX_ENUM_VALUE(Red);
	QLX_ENUM_VALUE(Green);
	QLX_ENUM_VALUE(Blue);
}

IMPLEMENT_QLX_STRUCT(FTestInner, TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(A));
	Builder.Property(QLX_MEMBER(B));
	Builder.Property(QLX_MEMBER(Label));
}

IMPLEMENT_QLX_CLASS(UTestObject, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bFlag), CPF_Edit);
	Builder.Property(QLX_MEMBER(Count), CPF_Edit | CPF_BlueprintVisible).Replicated(COND_OwnerOnly);
	Builder.Property(QLX_MEMBER(Big));
	Builder.Property(QLX_MEMBER(Small));
	Builder.Property(QLX_MEMBER(Ratio));
	Builder.Property(QLX_MEMBER(Precise));
	Builder.Property(QLX_MEMBER(Text)).RepNotify(TEXT("OnRep_Text"));
	Builder.Property(QLX_MEMBER(Id));
	Builder.Property(QLX_MEMBER(Display));
	Builder.Property(QLX_MEMBER(Color));
	Builder.Property(QLX_MEMBER(Inner));
	Builder.Property(QLX_MEMBER(Where));
	Builder.Property(QLX_MEMBER(Tint));
	Builder.Property(QLX_MEMBER(Palette));
	Builder.Property(QLX_MEMBER(Numbers));
	Builder.Property(QLX_MEMBER(Words));
	Builder.Property(QLX_MEMBER(Tags));
	Builder.Property(QLX_MEMBER(Scores));
	Builder.Property(QLX_MEMBER(Ref));
	Builder.Property(QLX_MEMBER(Refs));
	Builder.Property(QLX_MEMBER(Weak));
	Builder.Property(QLX_MEMBER(Kind));
	// Parameter names are passed as text in the order of the C++ parameters, because a C++
	// function type does not carry them.
	QLX_FUNCTION(Add, FUNC_BlueprintCallable, {TEXT("X"), TEXT("Y")});
	QLX_FUNCTION(Fill, FUNC_BlueprintCallable, {TEXT("Prefix"), TEXT("Out")});
	QLX_FUNCTION(Bump, FUNC_BlueprintCallable).Server();
	QLX_FUNCTION(Receive, FUNC_None, {TEXT("Value"), TEXT("Why")});
}

IMPLEMENT_QLX_CLASS(UTestChild, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Extra));
}

IMPLEMENT_QLX_CLASS(UTestConfigured, TEST_PACKAGE, CLASS_None, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(Port), CPF_Config);
	Builder.Property(QLX_MEMBER(ServerName), CPF_Config);
	Builder.Property(QLX_MEMBER(Maps), CPF_Config);
	// Runtime goes without CPF_Config, unlike the three properties above it, so it is not marked
	// as a config value.
	Builder.Property(QLX_MEMBER(Runtime));
}

IMPLEMENT_QLX_CLASS(UTestGreeter, TEST_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	QLX_INTERFACE_FUNCTION(ITestGreeter, Greet, FUNC_BlueprintEvent, {TEXT("Who")});
}

IMPLEMENT_QLX_CLASS(UTestScorer, TEST_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	QLX_INTERFACE_EVENT_IMPL(ITestScorer, Score, FUNC_Event | FUNC_BlueprintEvent, {TEXT("Who"), TEXT("Bonus")});
}

IMPLEMENT_QLX_CLASS(UTestScored, TEST_PACKAGE, CLASS_None, nullptr)
{
	// Inheriting ITestScorer in C++ is not visible to reflection by itself; this line records it
	// for the class.
	Builder.Interface<ITestScorer>();
}

IMPLEMENT_QLX_CLASS(UTestPolite, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<ITestGreeter>();
}

IMPLEMENT_QLX_CLASS(UTestPlainGreeter, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<ITestGreeter>();
}

IMPLEMENT_QLX_DELEGATE(FTestSignal, TEST_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FTestBroadcast, TEST_PACKAGE)

DEFINE_FUNCTION(UTestEmitter::execCountElements)
{
	// The element type is unknown here, so no destination is given. Stepping leaves the argument's
	// property and address on the stack frame, where the next two lines pick them up.
	Stack.StepCompiledIn<FArrayProperty>(nullptr);
	const FArrayProperty* ArrayProp = CastField<FArrayProperty>(Stack.MostRecentProperty);
	void* ArrayAddr = Stack.MostRecentPropertyAddress;
	P_FINISH;
	UTestEmitter* Self = P_THIS_CAST(UTestEmitter);
	// An argument that is no array leaves -1 in LastCount, a value no real count can have.
	if (!ArrayProp)
	{
		Self->LastCount = -1;
		return;
	}
	// The helper walks the array by its property, so the same code counts a TArray<int32> or a
	// TArray<FString>.
	FScriptArrayHelper Helper(ArrayProp, ArrayAddr);
	Self->LastCount = Helper.Num();
	Self->LastKind = ArrayProp->Inner->GetCPPType();
	*static_cast<int32*>(RESULT_PARAM) = Helper.Num();
}

IMPLEMENT_QLX_CLASS(UTestEmitter, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Signal));
	Builder.Property(QLX_MEMBER(OnBroadcast));
	// TArray<int32> is only the declared type of the parameter; the thunk itself takes the element
	// type from the property it meets.
	Builder.NativeFunction(TEXT("CountElements"), &ThisClass::execCountElements, FUNC_BlueprintCallable)
		.Param<TArray<int32>>(TEXT("TargetArray"), CPF_ReferenceParm)
		.Param<int32>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm);
}
