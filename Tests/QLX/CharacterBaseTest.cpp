/*
 * Drives the character base class in small test worlds, reaching its protected state through
 * AQLXTestCharacter. The tests that need a live character build their own FTestWorld, spawn into
 * it and read the outcome from the character, its mesh component or the animation instance, so no
 * actor is shared between tests. The montage tests use a fixture that runs on two net modes and
 * moves time only by ticking the world. Reflection checks work on the class object alone and need
 * no world.
 */
#include "CharacterTestTypes.h"
#include "Characters/QLXCharacterBase.h"
#include "Components/InputBindingComponent.h"
#include "QLX.h"
#include "ZntAnimInstance.h"

#include "AbilitySystemComponent.h"
#include "Animation/AnimMontage.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

TEST(CharacterBase, ConstructionMakesItsSubObjectsAndDefaults)
{
	FTestWorld World(NM_DedicatedServer);
	AQLXTestCharacter* Character = World.SpawnActor<AQLXTestCharacter>();
	// ASSERT leaves the test at once where EXPECT carries on, so it guards the pointers that the
	// following lines dereference.
	ASSERT_NE(Character, nullptr);
	EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);
	ASSERT_NE(Character->AbilitySystem, nullptr);
	// Content refers to default sub-objects by name, so a rename here would cut saved settings
	// loose from the component.
	EXPECT_EQ(Character->AbilitySystem->GetFName(), FName(TEXT("AbilitySystem")));
	EXPECT_TRUE(Character->AbilitySystem->GetIsReplicated());
	EXPECT_EQ(Character->GetAbilitySystemComponent(), Character->AbilitySystem);
	EXPECT_EQ(GetAbilitySystemComponentFromActor(Character, false), Character->AbilitySystem);
	// BindingComponent() looks the property up by name and returns null if it isn't registered, so
	// this line covers both the reflection entry and the object behind it.
	ASSERT_NE(Character->BindingComponent(), nullptr);
	EXPECT_EQ(Character->BindingComponent()->GetFName(), FName(TEXT("InputBindingComponent")));
	EXPECT_EQ(Character->BindingComponent()->GetOwner(), Character);
	EXPECT_EQ(Character->attributeDataTable, nullptr);
	EXPECT_TRUE(Character->Abilities().IsEmpty());
	EXPECT_FALSE(Character->AbilitiesGiven());
	EXPECT_NE(Cast<ICollisionProviderInterface>(Character), nullptr);

	// A default-built entry shows the member initialisers: level 1, placeholder texts and no
	// ability class.
	const FCharacterAbilityInfo Info;
	EXPECT_EQ(Info.AbilityClassRef.Get(), nullptr);
	EXPECT_EQ(Info.AbilityLevel, 1);
	EXPECT_EQ(Info.AbilityDisplayName, TEXT("DISPLAY_NAME"));
	EXPECT_EQ(Info.AbilityDescription, TEXT("DESCRIPTION"));

	// Without an ability system nothing is set up.
	Character->AbilitySystem = nullptr;
	// One entry is added so that an empty list can't be the reason the flag stays false.
	Character->Abilities().Add(FCharacterAbilityInfo{});
	Character->InitCharacterAbilities();
	EXPECT_FALSE(Character->AbilitiesGiven());
}

TEST(CharacterBase, ReflectionNamesPropertiesAndFunctions)
{
	UClass* Class = AQLXCharacterBase::StaticClass();
	// The config name picks the ini family that the class's config properties are read from.
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("Game")));
	EXPECT_TRUE(Class->ImplementsInterface(UAbilitySystemInterface::StaticClass()));
	EXPECT_TRUE(Class->ImplementsInterface(UCollisionProviderInterface::StaticClass()));
	const struct
	{
		const TCHAR* Name;
		// Has must be set in full, while a single flag from HasNot is enough to fail. CPF_None in
		// HasNot forbids nothing, because a mask of zero matches no flag. CharacterAbilities
		// forbids CPF_BlueprintReadOnly, since blueprints must be able to write it.
		EPropertyFlags Has;
		EPropertyFlags HasNot;
	} Properties[] = {
		{TEXT("CharacterAbilities"), CPF_Edit | CPF_BlueprintVisible | CPF_Protected, CPF_BlueprintReadOnly},
		{TEXT("CharacterAbilitiesGiven"), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Protected, CPF_None},
		{TEXT("InputBindingComponent"), CPF_BlueprintReadOnly | CPF_InstancedReference | CPF_EditConst | CPF_NativeAccessSpecifierPrivate, CPF_None},
		{TEXT("AbilitySystem"), CPF_BlueprintReadOnly | CPF_InstancedReference | CPF_EditConst | CPF_NativeAccessSpecifierPublic, CPF_None},
		{TEXT("attributeDataTable"), CPF_Edit | CPF_DisableEditOnInstance | CPF_BlueprintReadOnly, CPF_None},
	};
	// Starts below the first valid index, so a property at index 0 passes. Later rows need a
	// higher index than the row before, though not the next one: 0, 2, 5 would pass and 0, 2, 1
	// would fail.
	int32 Previous = -1;
	for (const auto& Row : Properties)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Name));
		const FProperty* Property = Class->FindPropertyByName(FName(Row.Name));
		ASSERT_NE(Property, nullptr);
		EXPECT_TRUE(Property->HasAllPropertyFlags(Row.Has));
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Row.HasNot));
		// The const_cast only matches the pointer type that Find compares with; the property isn't
		// changed.
		const int32 Index = Class->GetProperties().Find(const_cast<FProperty*>(Property));
		EXPECT_GT(Index, Previous) << "declaration order";
		Previous = Index;
	}
	const struct
	{
		const TCHAR* Name;
		TArray<FString> Params;
	} Functions[] = {
		{TEXT("InitCharacterAbilities"), {}},
		{TEXT("GetBoneMapAllSections"), {TEXT("LODIndex"), TEXT("ReturnValue")}},
		{TEXT("InitShadowPhysicsAsset"), {}},
		{TEXT("SetShadowPhysicsAsset"), {TEXT("pAsset")}},
	};
	for (const auto& Row : Functions)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Name));
		UFunction* Function = Class->FindFunctionByName(FName(Row.Name));
		ASSERT_NE(Function, nullptr);
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		TArray<FString> Params;
		// The return value is listed along with the parameters, which is why the
		// GetBoneMapAllSections row ends in "ReturnValue". The arrays are compared element by
		// element, so parameter order counts too.
		for (const FProperty* P : Function->GetOwnProperties()) Params.Add(P->GetName());
		EXPECT_EQ(Params, Row.Params);
	}
	UScriptStruct* Info = FCharacterAbilityInfo::StaticStruct();
	for (const TCHAR* Name : {TEXT("AbilityClassRef"), TEXT("AbilityLevel"), TEXT("AbilityDisplayName"), TEXT("AbilityDescription")})
		EXPECT_NE(Info->FindPropertyByName(FName(Name)), nullptr) << TCHAR_TO_UTF8(Name);
	// CastField gives null for a property of another kind, so the assertion also proves that the
	// field holds a class. MetaClass then limits which classes it accepts.
	const FClassProperty* ClassRef = CastField<FClassProperty>(Info->FindPropertyByName(FName(TEXT("AbilityClassRef"))));
	ASSERT_NE(ClassRef, nullptr);
	EXPECT_EQ(ClassRef->MetaClass, UQLXGameplayAbility::StaticClass());
}

namespace
{
	// A quarter second is exact in binary floating point, so two frames add up to 0.5 without
	// rounding and the tests can compare times with EXPECT_EQ.
	constexpr float Frame = 0.25f;

	// A character on a world of that net mode, its mesh running the game's animation instance.
	class CharacterMontages : public ::testing::TestWithParam<ENetMode>
	{
	protected:
		// The net mode comes from the test parameter. GoogleTest builds a new fixture for each
		// test and parameter, so montages and world time never carry over.
		CharacterMontages() : World(GetParam()) {}
		void SetUp() override
		{
			Character = World.SpawnActor<AQLXTestCharacter>();
			ASSERT_NE(Character, nullptr);
			// The class is set before the mesh because a mesh component needs both to have an
			// animation instance, and the instance is fetched straight afterwards.
			Character->GetMesh()->AnimClass = UZntAnimInstance::StaticClass();
			Character->GetMesh()->SetSkeletalMesh(MakeTestMesh());
			Anim = Character->GetMesh()->GetAnimInstance();
			ASSERT_NE(Anim, nullptr);
			// The clock has already moved when a test body starts, so tests measure from Now()
			// instead of assuming zero.
			World.Tick(Frame);
		}
		float Now() const { return World.GetWorld()->GetTimeSeconds(); }
		// The world holds the character, and the two raw pointers below are usable only while it
		// lives.
		FTestWorld World;
		AQLXTestCharacter* Character = nullptr;
		UAnimInstance* Anim = nullptr;
	};
}

TEST_P(CharacterMontages, PlayReturnsTheLengthAtTheRateFromTheStartAndEndsByWorldTime)
{
	UAnimMontage* Montage = MakeTestMontage(1.f);
	const float Start = Now();
	// One second at rate 2 gives 1 / 2 = 0.5. MakeTestMontage adds no section called "Middle", and
	// the position check below shows that playback starts at 0 anyway.
	EXPECT_EQ(Character->PlayAnimMontage(Montage, 2.f, FName(TEXT("Middle"))), 0.5f) << "length over rate; the section is ignored";
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	EXPECT_EQ(Anim->Montage_GetPosition(Montage), 0.f) << "plays from its start";
	World.Tick(Frame);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	// The first tick reaches 0.25 of 0.5 seconds, so the montage still plays. This one lands
	// exactly on 0.5, which already counts as the end.
	World.Tick(Frame);
	EXPECT_EQ(Now(), Start + 0.5f);
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage)) << "ends when world time reaches its start plus its duration";

	EXPECT_EQ(Character->PlayAnimMontage(nullptr), 0.f);
	// Starting one stops the others.
	UAnimMontage* Other = MakeTestMontage(4.f);
	// The montage ran out above, so it is started again to give the next call something to stop.
	// At the default rate the other one returns its full length, 4.
	Character->PlayAnimMontage(Montage);
	EXPECT_EQ(Character->PlayAnimMontage(Other), 4.f);
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
	EXPECT_TRUE(Anim->Montage_IsPlaying(Other));
}

TEST_P(CharacterMontages, StopNeedsTheMontageAndUsesItsOwnBlendOut)
{
	UAnimMontage* Montage = MakeTestMontage(4.f, 0.5f);
	// A valid montage that was never started. Stopping it must not fall through to the one that is
	// playing.
	UAnimMontage* NotPlaying = MakeTestMontage(4.f);
	Character->PlayAnimMontage(Montage);

	Character->StopAnimMontage(nullptr);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage)) << "no montage given stops nothing";
	Character->StopAnimMontage(NotPlaying);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));

	Character->StopAnimMontage(Montage);
	// Playing turns false as soon as the stop is asked for, while active stays true until the
	// blend-out is over.
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
	EXPECT_TRUE(Anim->Montage_IsActive(Montage)) << "blending out over its own time";
	World.Tick(Frame);
	EXPECT_TRUE(Anim->Montage_IsActive(Montage));
	// The blend-out lasts 0.5 seconds. After one frame (0.25) it is still running; after three
	// (0.75) it must be over, so the check sits a frame beyond the due time.
	World.TickFrames(2, Frame);
	EXPECT_FALSE(Anim->Montage_IsActive(Montage));
}

// Runs each montage test on both net modes, so a dedicated server must keep montage time just as a
// standalone game does.
INSTANTIATE_TEST_SUITE_P(Sides, CharacterMontages, ::testing::Values(NM_Standalone, NM_DedicatedServer));

// No mesh or animation class is set here. Playing must report a length of 0, and the last call has
// no expectation of its own: it only has to return.
TEST(CharacterBase, WithoutAnAnimInstanceMontagesPlayNothing)
{
	FTestWorld World(NM_DedicatedServer);
	AQLXTestCharacter* Character = World.SpawnActor<AQLXTestCharacter>();
	UAnimMontage* Montage = MakeTestMontage(1.f);
	EXPECT_EQ(Character->PlayAnimMontage(Montage), 0.f);
	Character->StopAnimMontage(Montage);
}

// Results are skeleton bone indices in the order MakeTestMesh adds them: root 0, spine 1, hand 2.
// For LOD 0 the first section gives 0, 1; the second lists 2, 1, 0 and adds only the 2, so the
// result is 0, 1, 2. The mesh has two LODs, so 2 and -1 are out of range and must give an empty
// list.
TEST(CharacterBase, BoneMapOfAllSectionsListsEachBoneOnceInOrderOfFirstUse)
{
	FTestWorld World(NM_DedicatedServer);
	AQLXTestCharacter* Character = World.SpawnActor<AQLXTestCharacter>();
	EXPECT_TRUE(Character->GetBoneMapAllSections(0).IsEmpty()) << "no mesh, no render data";
	Character->GetMesh()->SetSkeletalMesh(MakeTestMesh());
	const struct
	{
		int32 LOD;
		TArray<int32> Bones;
	} Cases[] = {
		{0, {0, 1, 2}},
		{1, {1}},
		{2, {}},
		{-1, {}},
	};
	for (const auto& Case : Cases) EXPECT_EQ(Character->GetBoneMapAllSections(Case.LOD), Case.Bones) << "LOD " << Case.LOD;
}

TEST(CharacterBase, ShadowPhysicsAssetIsSetOnTheMeshAssetForEveryUser)
{
	FTestWorld World(NM_DedicatedServer);
	AQLXTestCharacter* Character = World.SpawnActor<AQLXTestCharacter>();
	UPhysicsAsset* Physics = NewObject<UPhysicsAsset>(GetTransientPackage());
	UPhysicsAsset* Shadow = NewObject<UPhysicsAsset>(GetTransientPackage());
	// Both calls run before a mesh is set and must simply return.
	Character->InitShadowPhysicsAsset();
	Character->SetShadowPhysicsAsset(Shadow) ;

	USkeletalMesh* Mesh = MakeTestMesh();
	Mesh->SetPhysicsAsset(Physics);
	Character->GetMesh()->SetSkeletalMesh(Mesh);
	// A second character uses the same mesh asset, to show that the shadow asset is stored on the
	// asset and not per component.
	AQLXTestCharacter* Another = World.SpawnActor<AQLXTestCharacter>();
	Another->GetMesh()->SetSkeletalMesh(Mesh);

	// Init takes the mesh's own physics asset as the shadow asset, so setting Physics on the mesh
	// has to come first.
	Character->InitShadowPhysicsAsset();
	EXPECT_EQ(Mesh->GetShadowPhysicsAsset(), Physics);
	Character->SetShadowPhysicsAsset(Shadow);
	EXPECT_EQ(Another->GetMesh()->GetSkeletalMesh()->GetShadowPhysicsAsset(), Shadow);
	// Null is a real value here: it clears the shadow asset and isn't ignored.
	Character->SetShadowPhysicsAsset(nullptr);
	EXPECT_EQ(Mesh->GetShadowPhysicsAsset(), nullptr);
}

TEST(CollisionProvider, TheInterfaceDefaultsAndTheDefinitionStruct)
{
	FTestWorld World(NM_DedicatedServer);
	AQLXTestCharacter* Character = World.SpawnActor<AQLXTestCharacter>();
	// Calls go through the interface pointer, so they show what a caller gets who knows only the
	// interface.
	ICollisionProviderInterface* Provider = Character;
	EXPECT_TRUE(Provider->GetFrameWeaponCollisionDefinitions().IsEmpty());
	// The script interface is empty, and the default answer is still yes.
	EXPECT_TRUE(Provider->CanCollide(TScriptInterface<ICollisionProviderInterface>()));
	EXPECT_EQ(Provider->GetCollisionProviderLocation(), FVector::ZeroVector);

	UClass* Interface = UCollisionProviderInterface::StaticClass();
	EXPECT_TRUE(Interface->HasAnyClassFlags(CLASS_Interface | CLASS_Abstract));
	UScriptStruct* Definition = FWeaponCollisionDefinition::StaticStruct();
	for (const TCHAR* Name : {TEXT("OldLocation"), TEXT("NewLocation"), TEXT("WeaponDirection"), TEXT("HalfSize"), TEXT("ColliderCapsule"), TEXT("bReceiveOnly")})
	{
		const FProperty* Property = Definition->FindPropertyByName(FName(Name));
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible));
	}
	// Unreal sets this flag on properties that refer to components, so it shows the field is known
	// as an object reference of that kind.
	EXPECT_TRUE(Definition->FindPropertyByName(FName(TEXT("ColliderCapsule")))->HasAnyPropertyFlags(CPF_InstancedReference));
}
