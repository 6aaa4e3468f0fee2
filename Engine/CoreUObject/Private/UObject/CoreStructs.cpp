#include "UObject/CoreStructs.h"
#include "UObject/Registration.h"

// Structs defined outside the object module: the block names members by pointer.
#define QLX_CORE_STRUCT(TStruct, Body)                                                                                          \
	static void QLXBuild_##TStruct(UStruct* Target)                                                                            \
	{                                                                                                                          \
		using ThisClass [[maybe_unused]] = TStruct;                                                                            \
		::QLX::TStructBuilder<TStruct> Builder(static_cast<UScriptStruct*>(Target));                                          \
		Body                                                                                                                   \
	}                                                                                                                          \
	UScriptStruct* TBaseStructure<TStruct>::Get()                                                                              \
	{                                                                                                                          \
		static UScriptStruct* Struct = ::QLX::Private::CreateStructObject(TEXT("/Script/CoreUObject"), TEXT(#TStruct), nullptr, \
																		  new ::QLX::Private::TCppStructOps<TStruct>(), &QLXBuild_##TStruct); \
		return Struct;                                                                                                         \
	}                                                                                                                          \
	static UScriptStruct* const QLXCoreStructRegistrant_##TStruct = TBaseStructure<TStruct>::Get();

QLX_CORE_STRUCT(FVector, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
	Builder.Property(QLX_MEMBER(Z));
})
QLX_CORE_STRUCT(FVector2D, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
})
QLX_CORE_STRUCT(FVector4, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
	Builder.Property(QLX_MEMBER(Z));
	Builder.Property(QLX_MEMBER(W));
})
QLX_CORE_STRUCT(FRotator, {
	Builder.Property(QLX_MEMBER(Pitch));
	Builder.Property(QLX_MEMBER(Yaw));
	Builder.Property(QLX_MEMBER(Roll));
})
QLX_CORE_STRUCT(FQuat, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
	Builder.Property(QLX_MEMBER(Z));
	Builder.Property(QLX_MEMBER(W));
})
QLX_CORE_STRUCT(FTransform, {
	Builder.Property(QLX_MEMBER(Rotation));
	Builder.Property(QLX_MEMBER(Translation));
	Builder.Property(QLX_MEMBER(Scale3D));
})
QLX_CORE_STRUCT(FColor, {
	Builder.Property(QLX_MEMBER(B));
	Builder.Property(QLX_MEMBER(G));
	Builder.Property(QLX_MEMBER(R));
	Builder.Property(QLX_MEMBER(A));
})
QLX_CORE_STRUCT(FLinearColor, {
	Builder.Property(QLX_MEMBER(R));
	Builder.Property(QLX_MEMBER(G));
	Builder.Property(QLX_MEMBER(B));
	Builder.Property(QLX_MEMBER(A));
})
QLX_CORE_STRUCT(FIntPoint, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
})
QLX_CORE_STRUCT(FIntVector, {
	Builder.Property(QLX_MEMBER(X));
	Builder.Property(QLX_MEMBER(Y));
	Builder.Property(QLX_MEMBER(Z));
})
QLX_CORE_STRUCT(FBox, {
	Builder.Property(QLX_MEMBER(Min));
	Builder.Property(QLX_MEMBER(Max));
	Builder.Property(QLX_MEMBER(IsValid));
})
QLX_CORE_STRUCT(FGuid, {
	Builder.Property(QLX_MEMBER(A));
	Builder.Property(QLX_MEMBER(B));
	Builder.Property(QLX_MEMBER(C));
	Builder.Property(QLX_MEMBER(D));
})
// Ticks is private: the one member, at offset 0.
static_assert(sizeof(FDateTime) == sizeof(int64), "FDateTime holds only its ticks");
QLX_CORE_STRUCT(FDateTime, {
	Builder.GetTarget()->AddProperty(::QLX::CreateProperty<int64>(FName(TEXT("Ticks")), 0, CPF_None));
})
