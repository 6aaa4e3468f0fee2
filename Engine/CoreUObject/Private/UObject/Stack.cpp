/*
 * Presents the arguments of a function call one at a time, in order. They come from a parameter
 * block or from a ready list, and each step publishes the next argument's property and address.
 */
#include "ObjectSystem.h"

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals) : Object(InObject), Node(InNode), Locals(static_cast<uint8*>(InLocals))
{
	if (!Node || !Locals) return;
	for (FProperty* P : Node->GetOwnProperties())
	{
		// The return value also carries the parameter flag but is no argument to step over.
		if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm))
			Args.Add(FFrameArg{P, P->ContainerPtrToValuePtr(Locals)});
	}
}

FFrame::FFrame(UObject* InObject, UFunction* InNode, TArray<FFrameArg> InArgs) : Object(InObject), Node(InNode), Locals(nullptr), Args(MoveTemp(InArgs)) {}

void FFrame::StepInternal(void*)
{
	if (ArgIndex < Args.Num())
	{
		MostRecentProperty = Args[ArgIndex].Property;
		MostRecentPropertyAddress = Args[ArgIndex].Address;
		++ArgIndex;
	}
	else
	{
		// Stepping past the last argument yields nulls, not the previous argument again.
		MostRecentProperty = nullptr;
		MostRecentPropertyAddress = nullptr;
	}
}

FString FFrame::GetStackDescription() const
{
	return Node ? Node->GetPathName() : FString(TEXT("None"));
}
