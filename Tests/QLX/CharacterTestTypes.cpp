/*
 * Registers the test classes and builds the montage and mesh that the character and ability tests
 * share. The test abilities count activations in function-local statics, so the counts belong to
 * the process and run on from one test to the next until ResetCounts is called. Montages and
 * meshes are made from scratch in the transient package, so no content files are needed.
 */
#include "CharacterTestTypes.h"

#include "Animation/AnimMontage.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshBuilder.h"
#include "Engine/World.h"

// Kept apart from "/Script/QLX", because the contract test fails on any type in that package that
// its table doesn't list.
#define TEST_PACKAGE TEXT("/Script/QLXTests")

IMPLEMENT_QLX_CLASS(UQLXTestAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UQLXTestOnGrantedAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UQLXTestPushAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UQLXTestPullAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UQLXTestOtherAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UQLXTestTaskListener, TEST_PACKAGE, CLASS_None, nullptr)
{
	// Dynamic delegates bind by function name, so the handler has to be known to reflection.
	QLX_FUNCTION(HandleEmpty);
}

// Returns a reference so that callers can read, raise and reset the one counter. Subclasses share
// it, so a push and a pull activation together give 2.
int32& UQLXTestAbility::ServerActivations()
{
	static int32 Count = 0;
	return Count;
}

int32& UQLXTestAbility::ClientActivations()
{
	static int32 Count = 0;
	return Count;
}

// Never ends the ability itself, so it stays active until something else does. Without actor info,
// an owner or a world, the activation counts as a server one.
void UQLXTestAbility::ActivateAbility(const FGameplayAbilitySpecHandle, const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilityActivationInfo)
{
	const AActor* Owner = ActorInfo ? ActorInfo->OwnerActor.Get() : nullptr;
	const UWorld* World = Owner ? Owner->GetWorld() : nullptr;
	// Both branches return int32 references, so the conditional yields the chosen counter itself
	// and ++ raises it in place.
	++(World && World->GetNetMode() == NM_Client ? ClientActivations() : ServerActivations());
}

UQLXTestPushAbility::UQLXTestPushAbility()
{
	AbilityInputID = EQLXAbilityInputID::PUSH;
	NetExecutionPolicy = EGameplayAbilityNetExecutionPolicy::ServerOnly;
}

UQLXTestPullAbility::UQLXTestPullAbility()
{
	AbilityInputID = EQLXAbilityInputID::PULL;
	NetExecutionPolicy = EGameplayAbilityNetExecutionPolicy::ServerOnly;
}

UAnimMontage* MakeTestMontage(float Length, float BlendOut)
{
	UAnimMontage* Montage = NewObject<UAnimMontage>(GetTransientPackage());
	Montage->SequenceLength = Length;
	Montage->BlendOut.SetBlendTime(BlendOut);
	return Montage;
}

USkeletalMesh* MakeTestMesh()
{
	FSkeletalMeshBuilder B;
	// The order of these calls fixes the bone indices (0, 1, 2) that the bone map test expects.
	B.AddBone(TEXT("root"), NAME_None, FTransform(FVector(0.f, 0.f, 10.f)));
	B.AddBone(TEXT("spine"), TEXT("root"), FTransform(FVector(0.f, 0.f, 20.f)));
	B.AddBone(TEXT("hand"), TEXT("spine"), FTransform(FVector(10.f, 0.f, 0.f)));

	const int32 Lod0 = B.AddLOD();
	const int32 Body = B.AddSection(Lod0, {TEXT("root"), TEXT("spine")});
	B.AddVertex(Lod0, Body, FVector(0.f, 0.f, 0.f), {{TEXT("root"), 255}});
	B.AddVertex(Lod0, Body, FVector(0.f, 0.f, 30.f), {{TEXT("spine"), 255}});
	// Weights of a vertex add up to 255, here 128 + 127.
	B.AddVertex(Lod0, Body, FVector(5.f, 0.f, 20.f), {{TEXT("root"), 128}, {TEXT("spine"), 127}});
	B.AddTriangle(Lod0, Body, 0, 1, 2);
	// Lists its bones in reverse and repeats two from the first section, so merging the maps has
	// duplicates to drop. Vertex numbers start again at 0 for each section.
	const int32 Arm = B.AddSection(Lod0, {TEXT("hand"), TEXT("spine"), TEXT("root")});
	B.AddVertex(Lod0, Arm, FVector(0.f, 10.f, 30.f), {{TEXT("hand"), 255}});
	B.AddVertex(Lod0, Arm, FVector(0.f, 15.f, 30.f), {{TEXT("hand"), 200}, {TEXT("spine"), 55}});
	B.AddVertex(Lod0, Arm, FVector(0.f, 5.f, 30.f), {{TEXT("spine"), 255}});
	B.AddTriangle(Lod0, Arm, 0, 1, 2);

	const int32 Lod1 = B.AddLOD();
	// Using spine alone separates skeleton indices from positions in the section's list: the
	// expected result is 1, not 0.
	const int32 Only = B.AddSection(Lod1, {TEXT("spine")});
	B.AddVertex(Lod1, Only, FVector(0.f, 0.f, 0.f), {{TEXT("spine"), 255}});
	B.AddVertex(Lod1, Only, FVector(0.f, 0.f, 30.f), {{TEXT("spine"), 255}});
	B.AddVertex(Lod1, Only, FVector(5.f, 0.f, 20.f), {{TEXT("spine"), 255}});
	B.AddTriangle(Lod1, Only, 0, 1, 2);

	FString Error;
	USkeletalMesh* Mesh = B.Build(GetTransientPackage(), NAME_None, Error);
	check(Mesh);
	return Mesh;
}

IMPLEMENT_QLX_CLASS(AQLXTestCharacter, TEST_PACKAGE, CLASS_None, nullptr) {}

// The property supplies the member's offset within the object. Adding it to this gives the address
// of the pointer, which is then read, so the private access check doesn't apply.
UInputBindingComponent* AQLXTestCharacter::BindingComponent() const
{
	const FProperty* Property = AQLXCharacterBase::StaticClass()->FindPropertyByName(FName(TEXT("InputBindingComponent")));
	return Property ? *Property->ContainerPtrToValuePtr<UInputBindingComponent*>(this) : nullptr;
}

IMPLEMENT_QLX_CLASS(AQLXTestCharacterGameMode, TEST_PACKAGE, CLASS_None, nullptr) {}

AQLXTestCharacterGameMode::AQLXTestCharacterGameMode()
{
	DefaultPawnClass = AQLXTestCharacter::StaticClass();
}
