/*
 * Grants a character its listed abilities, connects them to input, and offers helpers for
 * montages, bone maps and shadow physics. InitCharacterAbilities starts the chain and has to be
 * called from outside, as neither BeginPlay nor PossessedBy does it. Granting stamps each spec
 * with an input id and with this character as source; the input binding later relies on the first,
 * and removal on the second. Input is bound from the specs that exist when
 * SetupPlayerInputComponent runs, so abilities need to be present by then.
 */
#include "Characters/QLXCharacterBase.h"

#include "AttSet_Player.h"
#include "Components/InputBindingComponent.h"
#include "QLX.h"
#include "ZantorInputAction.h"

#include "Abilities/GameplayAbilityTypes.h"
#include "AbilitySystemComponent.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Components/InputComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/DataTable.h"
#include "Engine/SkeletalMesh.h"
#include "EnhancedInputComponent.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Rendering/SkeletalMeshRenderData.h"

IMPLEMENT_QLX_STRUCT(FCharacterAbilityInfo, QLX_PACKAGE)
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(AbilityClassRef), Flags);
	Builder.Property(QLX_MEMBER(AbilityLevel), Flags);
	Builder.Property(QLX_MEMBER(AbilityDisplayName), Flags);
	Builder.Property(QLX_MEMBER(AbilityDescription), Flags);
}

IMPLEMENT_QLX_CLASS(AQLXCharacterBase, QLX_PACKAGE, CLASS_None, TEXT("Game"))
{
	Builder.Interface<IAbilitySystemInterface>();
	Builder.Interface<ICollisionProviderInterface>();
	// Shared by both components: their values can be edited in class defaults, but the references
	// themselves cannot be replaced.
	constexpr EPropertyFlags SubObject =
		CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance | CPF_BlueprintReadOnlyVisible | CPF_ExportObject | CPF_InstancedReference;
	Builder.Property(QLX_MEMBER(CharacterAbilities), CPF_Edit | CPF_BlueprintVisible | CPF_Protected | CPF_NativeAccessSpecifierProtected);
	Builder.Property(QLX_MEMBER(CharacterAbilitiesGiven), CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected | CPF_NativeAccessSpecifierProtected);
	Builder.Property(QLX_MEMBER(InputBindingComponent), SubObject | CPF_NativeAccessSpecifierPrivate);
	Builder.Property(QLX_MEMBER(AbilitySystem), SubObject | CPF_NativeAccessSpecifierPublic);
	Builder.Property(QLX_MEMBER(attributeDataTable), CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyVisible | CPF_NativeAccessSpecifierPublic);
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public;
	QLX_FUNCTION(InitCharacterAbilities, Callable);
	QLX_FUNCTION(GetBoneMapAllSections, Callable, {TEXT("LODIndex")});
	QLX_FUNCTION(InitShadowPhysicsAsset, Callable);
	QLX_FUNCTION(SetShadowPhysicsAsset, Callable, {TEXT("pAsset")});
}

AQLXCharacterBase::AQLXCharacterBase()
{
	PrimaryActorTick.bCanEverTick = true;
	AbilitySystem = CreateDefaultSubobject<UAbilitySystemComponent>(TEXT("AbilitySystem"));
	// Abilities are granted with authority only, so the component must replicate for their specs
	// to reach the owning client, where input is bound.
	AbilitySystem->SetIsReplicated(true);
	InputBindingComponent = CreateDefaultSubobject<UInputBindingComponent>(TEXT("InputBindingComponent"));
}

void AQLXCharacterBase::BeginPlay()
{
	Super::BeginPlay();
}

void AQLXCharacterBase::InitCharacterAbilities()
{
	// AddCharacterAbilities sets this flag, and only with authority; elsewhere it does not stop a
	// later call.
	if (CharacterAbilitiesGiven || !AbilitySystem) return;
	// InitStats creates the attribute set if the component has none and fills it from the table.
	// Without a table this method creates no attribute set.
	if (attributeDataTable) AbilitySystem->InitStats(UAttSet_Player::StaticClass(), attributeDataTable);
	AddCharacterAbilities();
	AbilitySystem->InitAbilityActorInfo(this, this);
}

void AQLXCharacterBase::AddCharacterAbilities()
{
	// CharacterAbilitiesGiven is not tested here but in InitCharacterAbilities, so a direct second
	// call would grant the list again.
	if (GetLocalRole() != ROLE_Authority || !AbilitySystem) return;
	for (const FCharacterAbilityInfo& Info : CharacterAbilities)
	{
		UClass* Class = Info.AbilityClassRef.Get();
		if (!Class) continue;
		// The input slot is a property of the ability class, so it is read from the class default
		// object before any instance exists.
		const UQLXGameplayAbility* Defaults = Cast<UQLXGameplayAbility>(Class->GetDefaultObject());
		const int32 InputID = Defaults ? static_cast<int32>(Defaults->AbilityInputID) : static_cast<int32>(EQLXAbilityInputID::None);
		// Passing this as the source object lets RemoveCharacterAbilities tell these specs from
		// abilities granted by others.
		AbilitySystem->GiveAbility(FGameplayAbilitySpec(TSubclassOf<UGameplayAbility>(Class), Info.AbilityLevel, InputID, this));
	}
	// Set even when the list was empty or every entry was skipped, so initialisation counts as
	// done either way.
	CharacterAbilitiesGiven = true;
}

void AQLXCharacterBase::RemoveCharacterAbilities()
{
	if (GetLocalRole() != ROLE_Authority || !AbilitySystem || !CharacterAbilitiesGiven) return;
	// Handles are gathered first because ClearAbility changes the list that the loop walks.
	TArray<FGameplayAbilitySpecHandle> ToRemove;
	for (const FGameplayAbilitySpec& Spec : AbilitySystem->GetActivatableAbilities())
	{
		// Abilities from another source stay, even when their class is also in CharacterAbilities.
		if (Spec.SourceObject != this || !Spec.Ability) continue;
		for (const FCharacterAbilityInfo& Info : CharacterAbilities)
		{
			if (Spec.Ability->GetClass() == Info.AbilityClassRef.Get())
			{
				ToRemove.Add(Spec.Handle);
				// One match is enough. If a class is listed twice, two specs were granted, and
				// each is added here once by its own handle.
				break;
			}
		}
	}
	for (const FGameplayAbilitySpecHandle& Handle : ToRemove) AbilitySystem->ClearAbility(Handle);
	// Clearing the flag allows InitCharacterAbilities to grant the list again.
	CharacterAbilitiesGiven = false;
}

void AQLXCharacterBase::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	// The actor info caches the player controller, which the base call has just changed, so it is
	// refreshed afterwards.
	if (AbilitySystem) AbilitySystem->RefreshAbilityActorInfo();
}

void AQLXCharacterBase::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	// Confirm and cancel are given twice: as action names for key bindings and as slot numbers for
	// the generic input ids. The enum's name lets the ability system look up the slots.
	const FGameplayAbilityInputBinds Binds(TEXT("ConfirmInput"), TEXT("CancelInput"), TEXT("EQLXAbilityInputID"),
										   static_cast<int32>(EQLXAbilityInputID::Confirm), static_cast<int32>(EQLXAbilityInputID::Cancel));
	BindAbilityActivationToInput(PlayerInputComponent, Binds);
	if (InputBindingComponent) InputBindingComponent->SetupPlayerInputComponent(this);
}

void AQLXCharacterBase::BindAbilityActivationToInput(UInputComponent* PlayerInputComponent, const FGameplayAbilityInputBinds& BindInfo)
{
	if (!AbilitySystem || !PlayerInputComponent) return;
	// Sizes the table of blocked inputs from the slot enum; AbilitySpecLocalInputPressed consults
	// it through IsAbilityInputBlocked.
	AbilitySystem->SetBlockAbilityBindingsArray(BindInfo);

	if (UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent))
	{
		// The loop works on a copy, so it does not depend on the live spec list staying unchanged.
		const TArray<FGameplayAbilitySpec> Specs = AbilitySystem->GetActivatableAbilities();
		for (const FGameplayAbilitySpec& Spec : Specs)
		{
			const UQLXGameplayAbility* Ability = Cast<UQLXGameplayAbility>(Spec.Ability);
			// An ability of another class or without an input action gets no key here; it can
			// still be activated by other means.
			if (!Ability || !Ability->InputAction) continue;
			// AddCharacterAbilities stored this same value in the spec, so the id sent on a key
			// press finds the spec again.
			const int32 InputID = static_cast<int32>(Ability->AbilityInputID);
			if (Ability->AbilityInputID == EQLXAbilityInputID::None)
			{
				// Every ability without a slot shares id None: pressing that id
				// would start all of them, so each is pressed on its own.
				Input->BindAction(Ability->InputAction, ETriggerEvent::Started, this, &ThisClass::AbilitySpecLocalInputPressed, Spec.Handle);
				// The handle travels with the binding rather than a spec pointer, which could
				// dangle once the spec list changes.
				Input->BindAction(Ability->InputAction, ETriggerEvent::Completed, this, &ThisClass::AbilitySpecLocalInputReleased, Spec.Handle);
				continue;
			}
			// Slotted abilities go straight to the ability system, which presses every spec
			// carrying this id.
			Input->BindAction(Ability->InputAction, ETriggerEvent::Started, AbilitySystem, &UAbilitySystemComponent::AbilityLocalInputPressed, InputID);
			Input->BindAction(Ability->InputAction, ETriggerEvent::Completed, AbilitySystem, &UAbilitySystemComponent::AbilityLocalInputReleased, InputID);
		}
	}

	if (!BindInfo.ConfirmTargetCommand.IsEmpty())
	{
		FInputActionBinding Binding(FName(*BindInfo.ConfirmTargetCommand), IE_Pressed);
		// Consuming the press keeps it from input components lower in the stack.
		Binding.bConsumeInput = true;
		Binding.ActionDelegate.GetDelegateForManualSet().BindUObject(AbilitySystem, &UAbilitySystemComponent::LocalInputConfirm);
		PlayerInputComponent->AddActionBinding(Binding);
	}
	if (!BindInfo.CancelTargetCommand.IsEmpty())
	{
		FInputActionBinding Binding(FName(*BindInfo.CancelTargetCommand), IE_Pressed);
		Binding.bConsumeInput = true;
		Binding.ActionDelegate.GetDelegateForManualSet().BindUObject(AbilitySystem, &UAbilitySystemComponent::LocalInputCancel);
		PlayerInputComponent->AddActionBinding(Binding);
	}
	// A negative id means none was given, and the ability system keeps the id it had.
	if (BindInfo.CancelTargetInputID >= 0) AbilitySystem->GenericCancelInputID = BindInfo.CancelTargetInputID;
	if (BindInfo.ConfirmTargetInputID >= 0) AbilitySystem->GenericConfirmInputID = BindInfo.ConfirmTargetInputID;
}

void AQLXCharacterBase::AbilitySpecLocalInputPressed(FGameplayAbilitySpecHandle Handle)
{
	// The ability may have been removed since the binding was made; the lookup then gives null and
	// the press is ignored.
	FGameplayAbilitySpec* Spec = AbilitySystem ? AbilitySystem->FindAbilitySpecFromHandle(Handle) : nullptr;
	if (!Spec || !Spec->Ability || AbilitySystem->IsAbilityInputBlocked(Spec->InputID)) return;
	// Set before activation, so an ability that checks the flag while starting sees its key as
	// held.
	Spec->InputPressed = true;
	// A running ability is told of the press instead of being started again.
	if (Spec->IsActive())
		AbilitySystem->AbilitySpecInputPressed(*Spec);
	else
		AbilitySystem->TryActivateAbility(Handle);
}

void AQLXCharacterBase::AbilitySpecLocalInputReleased(FGameplayAbilitySpecHandle Handle)
{
	FGameplayAbilitySpec* Spec = AbilitySystem ? AbilitySystem->FindAbilitySpecFromHandle(Handle) : nullptr;
	if (!Spec) return;
	// Cleared even if the ability has already ended, so the spec does not keep a stale pressed
	// state.
	Spec->InputPressed = false;
	if (Spec->Ability && Spec->IsActive()) AbilitySystem->AbilitySpecInputReleased(*Spec);
}

float AQLXCharacterBase::PlayAnimMontage(UAnimMontage* AnimMontage, float InPlayRate, FName StartSectionName)
{
	(void)StartSectionName;
	UAnimInstance* Anim = GetMesh() ? GetMesh()->GetAnimInstance() : nullptr;
	if (!AnimMontage || !Anim) return 0.f;
	return Anim->Montage_Play(AnimMontage, InPlayRate);
}

void AQLXCharacterBase::StopAnimMontage(UAnimMontage* AnimMontage)
{
	UAnimInstance* Anim = GetMesh() ? GetMesh()->GetAnimInstance() : nullptr;
	// The null test matters because Montage_Stop without a montage stops all active montages.
	if (!AnimMontage || !Anim || !Anim->Montage_IsPlaying(AnimMontage)) return;
	Anim->Montage_Stop(AnimMontage->GetDefaultBlendOutTime(), AnimMontage);
}

TArray<int32> AQLXCharacterBase::GetBoneMapAllSections(const int32 LODIndex)
{
	TArray<int32> Bones;
	const FSkeletalMeshRenderData* RenderData = GetMesh() ? GetMesh()->GetSkeletalMeshRenderData() : nullptr;
	// The level is checked against the render data before indexing; a missing mesh or an unknown
	// level gives an empty list.
	if (!RenderData || LODIndex < 0 || LODIndex >= RenderData->LODRenderData.Num()) return Bones;
	// Sections can share bones: maps of 0, 2, 5 and 2, 7 give 0, 2, 5, 7.
	for (const FSkelMeshRenderSection& Section : RenderData->LODRenderData[LODIndex].RenderSections)
		for (const FBoneIndexType Bone : Section.BoneMap) Bones.AddUnique(static_cast<int32>(Bone));
	return Bones;
}

void AQLXCharacterBase::InitShadowPhysicsAsset()
{
	USkeletalMesh* Asset = GetMesh() ? GetMesh()->GetSkeletalMesh() : nullptr;
	// If the mesh has no physics asset, this sets the shadow asset to null as well.
	if (Asset) Asset->SetShadowPhysicsAsset(Asset->GetPhysicsAsset());
}

void AQLXCharacterBase::SetShadowPhysicsAsset(UPhysicsAsset* pAsset)
{
	USkeletalMesh* Asset = GetMesh() ? GetMesh()->GetSkeletalMesh() : nullptr;
	if (Asset) Asset->SetShadowPhysicsAsset(pAsset);
}
