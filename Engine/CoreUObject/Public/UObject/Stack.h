#pragma once

#include "UObject/UnrealType.h"

struct FFrameArg
{
	FProperty* Property = nullptr;
	void* Address = nullptr;
};

// The arguments of one call by name. A native thunk takes each argument in
// turn: StepCompiledIn copies it out, and leaves MostRecentProperty and
// MostRecentPropertyAddress naming the property and the address of its value.
class FFrame
{
public:
	// Arguments are the function's parameters over the parameter block.
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals);
	// Arguments given one by one, for functions that take any type.
	FFrame(UObject* InObject, UFunction* InNode, TArray<FFrameArg> InArgs);

	// Result, when given, receives a copy if the argument is of that property kind.
	template <typename TPropertyType>
	void StepCompiledIn(void* Result)
	{
		StepInternal(nullptr);
		if (Result && MostRecentProperty && dynamic_cast<const TPropertyType*>(MostRecentProperty))
			MostRecentProperty->CopyCompleteValue(Result, MostRecentPropertyAddress);
	}
	// Copies the argument when it is exactly of the native type.
	template <typename TNativeType>
	void StepCompiledInTyped(TNativeType* Result)
	{
		StepInternal(nullptr);
		if (MostRecentProperty && MostRecentProperty->template IsCppType<TNativeType>())
			MostRecentProperty->CopyCompleteValue(Result, MostRecentPropertyAddress);
	}
	UObject* StepCompiledInObject()
	{
		StepInternal(nullptr);
		const FObjectPropertyBase* P = dynamic_cast<const FObjectPropertyBase*>(MostRecentProperty);
		return P ? P->GetObjectPropertyValue(MostRecentPropertyAddress) : nullptr;
	}
	// The argument in place (out and reference parameters).
	template <typename TPropertyType, typename TNativeType>
	TNativeType& StepCompiledInRef(void* TemporaryBuffer)
	{
		StepInternal(nullptr);
		if (MostRecentPropertyAddress && MostRecentProperty && MostRecentProperty->template IsCppType<TNativeType>())
			return *static_cast<TNativeType*>(MostRecentPropertyAddress);
		return *static_cast<TNativeType*>(TemporaryBuffer);
	}
	void Step(UObject* /*Context*/, void* Result) { StepCompiledIn<FProperty>(Result); }
	bool HasMoreArguments() const { return ArgIndex < Args.Num(); }
	FString GetStackDescription() const;

	UObject* Object;
	UFunction* Node;
	uint8* Locals;
	FProperty* MostRecentProperty = nullptr;
	void* MostRecentPropertyAddress = nullptr;
	bool bFinished = false;
	// Set by a thunk whose array argument is not an array.
	bool bArrayContextFailed = false;

private:
	void StepInternal(void* Result);
	TArray<FFrameArg> Args;
	int32 ArgIndex = 0;
};

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define P_THIS_OBJECT (Context)
#define P_THIS_CAST(ClassName) static_cast<ClassName*>(P_THIS_OBJECT)
#define P_THIS P_THIS_CAST(ThisClass)
#define P_FINISH Stack.bFinished = true;
#define P_NATIVE_BEGIN
#define P_NATIVE_END
#define P_GET_PROPERTY(PropertyType, ParamName)                  \
	typename PropertyType::TCppType ParamName{};                  \
	Stack.StepCompiledInTyped(&ParamName);
#define P_GET_PROPERTY_REF(PropertyType, ParamName)                                           \
	typename PropertyType::TCppType ParamName##Temp{};                                         \
	typename PropertyType::TCppType& ParamName =                                               \
		Stack.StepCompiledInRef<PropertyType, typename PropertyType::TCppType>(&ParamName##Temp);
#define P_GET_UBOOL(ParamName) P_GET_PROPERTY(FBoolProperty, ParamName)
#define P_GET_OBJECT(ObjectType, ParamName) ObjectType* ParamName = static_cast<ObjectType*>(Stack.StepCompiledInObject());
#define P_GET_STRUCT(StructType, ParamName)        \
	StructType ParamName{};                        \
	Stack.StepCompiledInTyped(&ParamName);
#define P_GET_STRUCT_REF(StructType, ParamName)                                            \
	StructType ParamName##Temp{};                                                          \
	StructType& ParamName = Stack.StepCompiledInRef<FStructProperty, StructType>(&ParamName##Temp);
#define P_GET_TARRAY(ElementType, ParamName)      \
	TArray<ElementType> ParamName;                \
	Stack.StepCompiledInTyped(&ParamName);
#define P_GET_TARRAY_REF(ElementType, ParamName)                                                     \
	TArray<ElementType> ParamName##Temp;                                                             \
	TArray<ElementType>& ParamName = Stack.StepCompiledInRef<FArrayProperty, TArray<ElementType>>(&ParamName##Temp);
#define P_GET_ENUM(EnumType, ParamName)            \
	EnumType ParamName{};                          \
	Stack.StepCompiledInTyped(&ParamName);
