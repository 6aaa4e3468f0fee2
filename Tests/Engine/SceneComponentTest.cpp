/*
 * Checks how actors and their components are placed, attached, found, registered and given
 * collision settings. Each test gets a fresh world from the fixture, spawns its actors there, acts
 * on them and compares the outcome with values worked out by hand. Several tests start from the
 * same turned parent, so a mix-up of local and world axes shows as a wrong coordinate. Component
 * lifecycle calls are read back from an event log that lives outside the fixture, and refusals are
 * confirmed by capturing log output.
 */
#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "EngineTestTypes.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Misc/OutputDeviceCapture.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// An absolute distance per axis. A turn by 90 degrees leaves small float residues where the
	// exact result is 0, so comparing for equality would fail.
	constexpr float Tolerance = 1e-3f;

	::testing::AssertionResult Near(const FVector& Actual, const FVector& Expected)
	{
		// An AssertionResult lets EXPECT_TRUE print both vectors on failure, where a plain bool
		// would print only that it was false.
		if (Actual.Equals(Expected, Tolerance)) return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << Actual.ToString() << " is not " << Expected.ToString();
	}

	class SceneComponents : public ::testing::Test
	{
	protected:
		// Cleared on both sides because the log is not a member of the fixture. World is destroyed
		// after TearDown, so whatever that might log is removed only by the next SetUp.
		void SetUp() override { EventLog().Empty(); }
		void TearDown() override { EventLog().Empty(); }

		// A parent at (100,0,0) turned 90 degrees (its forward is world +Y).
		AActor* SpawnParent() { return World.SpawnActorAt<ATickActor>(FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f)); }

		FTestWorld World;
	};
}

TEST_F(SceneComponents, ActorTransformAndDirectionsFollowTheRootComponent)
{
	AActor* Actor = SpawnParent();
	EXPECT_TRUE(Near(Actor->GetActorLocation(), FVector(100.f, 0.f, 0.f)));
	EXPECT_TRUE(Near(Actor->GetActorForwardVector(), FVector(0.f, 1.f, 0.f)));
	EXPECT_TRUE(Near(Actor->GetActorRightVector(), FVector(-1.f, 0.f, 0.f)));
	EXPECT_TRUE(Near(Actor->GetActorUpVector(), FVector(0.f, 0.f, 1.f)));
	// A local offset is turned by the actor's rotation first: at yaw 90, (10,0,0) becomes
	// (0,10,0). The world offset below is added as it stands.
	Actor->AddActorLocalOffset(FVector(10.f, 0.f, 0.f));
	EXPECT_TRUE(Near(Actor->GetActorLocation(), FVector(100.f, 10.f, 0.f)));
	Actor->AddActorWorldOffset(FVector(0.f, 0.f, 5.f));
	EXPECT_TRUE(Near(Actor->GetActorLocation(), FVector(100.f, 10.f, 5.f)));
	EXPECT_TRUE(Actor->SetActorRotation(FRotator(0.f, 180.f, 0.f)));
	EXPECT_TRUE(Near(Actor->GetActorForwardVector(), FVector(-1.f, 0.f, 0.f)));
}

TEST_F(SceneComponents, AttachmentRulesDecideWhatIsKept)
{
	// One rule with the child's expected world and relative placement. KeepRelative reads the
	// child's old (100,100,0) in the parent's space: yaw 90 turns it into (-100,100,0), and adding
	// (100,0,0) gives (0,100,0). KeepWorld goes the other way: the child is (0,100,0) from the
	// parent, which is (100,0,0) along the parent's forward axis.
	struct FRow
	{
		const char* Name;
		FAttachmentTransformRules Rules;
		FVector WorldLocation;
		float WorldYaw;
		FVector RelativeLocation;
	};
	// The child stands at (100,100,0) facing +X before it is attached.
	const FRow Rows[] = {
		{"KeepRelative", FAttachmentTransformRules::KeepRelativeTransform, FVector(0.f, 100.f, 0.f), 90.f, FVector(100.f, 100.f, 0.f)},
		{"KeepWorld", FAttachmentTransformRules::KeepWorldTransform, FVector(100.f, 100.f, 0.f), 0.f, FVector(100.f, 0.f, 0.f)},
		{"SnapToTarget", FAttachmentTransformRules::SnapToTargetNotIncludingScale, FVector(100.f, 0.f, 0.f), 90.f, FVector::ZeroVector},
	};
	// Each row spawns its own parent and child, so no attachment carries over from the row before.
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		AActor* Parent = SpawnParent();
		AActor* Child = World.SpawnActorAt<ATickActor>(FVector(100.f, 100.f, 0.f));
		ASSERT_TRUE(Child->AttachToActor(Parent, Row.Rules));
		EXPECT_EQ(Child->GetAttachParentActor(), Parent);
		EXPECT_TRUE(Near(Child->GetActorLocation(), Row.WorldLocation));
		// Normalizing brings equal angles to one form, so 270 and -90 would compare as the same
		// yaw.
		EXPECT_NEAR(FRotator::NormalizeAxis(Child->GetActorRotation().Yaw), Row.WorldYaw, Tolerance);
		EXPECT_TRUE(Near(Child->GetRootComponent()->GetRelativeLocation(), Row.RelativeLocation));

		// The child moves with its parent.
		const FVector Before = Child->GetActorLocation();
		// The offset is along Z, the axis of the parent's yaw, so the same expected shift holds
		// for all three rules.
		Parent->AddActorWorldOffset(FVector(0.f, 0.f, 50.f));
		EXPECT_TRUE(Near(Child->GetActorLocation(), Before + FVector(0.f, 0.f, 50.f)));
	}
}

TEST_F(SceneComponents, DetachKeepsTheWorldOrTheRelativeTransform)
{
	AActor* Parent = SpawnParent();
	AActor* Child = World.SpawnActorAt<ATickActor>(FVector(100.f, 100.f, 0.f));
	Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
	// Detaching with the world kept undoes only the link, so the child is still at its spawn
	// location and can be attached again below.
	Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	EXPECT_TRUE(Near(Child->GetActorLocation(), FVector(100.f, 100.f, 0.f)));

	Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
	// While attached, the relative location is (100,0,0), because the child is 100 units along the
	// parent's forward axis. Those numbers are then taken as world coordinates, so the child jumps
	// from (100,100,0).
	Child->DetachFromActor(FDetachmentTransformRules::KeepRelativeTransform);
	EXPECT_TRUE(Near(Child->GetActorLocation(), FVector(100.f, 0.f, 0.f))) << "the relative location becomes the world one";
}

TEST_F(SceneComponents, AttachingIntoACycleOrToItselfIsRefused)
{
	AActor* Parent = SpawnParent();
	AActor* Child = World.SpawnActorAt<ATickActor>(FVector::ZeroVector);
	ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
	// Created after the valid attachment, so only output from the two refused calls can satisfy
	// the check for "cycle".
	FOutputDeviceCapture Capture;
	EXPECT_FALSE(Parent->AttachToActor(Child, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(Parent->GetRootComponent()->AttachToComponent(Parent->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_TRUE(Capture.Contains(TEXT("cycle")));
	EXPECT_EQ(Parent->GetAttachParentActor(), nullptr);
}

TEST_F(SceneComponents, SocketsAreNamedRelativeTransforms)
{
	AActor* Parent = SpawnParent();
	USceneComponent* Root = Parent->GetRootComponent();
	// The socket is 10 units along the root's forward axis and adds its own 90 degrees of yaw. In
	// the world the root's yaw turns (10,0,0) into (0,10,0), giving (100,10,0).
	Root->SetSocket(FName(TEXT("Muzzle")), FTransform(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f)));
	EXPECT_TRUE(Root->DoesSocketExist(FName(TEXT("Muzzle"))));
	EXPECT_FALSE(Root->DoesSocketExist(FName(TEXT("Grip"))));
	EXPECT_TRUE(Near(Root->GetSocketLocation(FName(TEXT("Muzzle"))), FVector(100.f, 10.f, 0.f)));
	EXPECT_TRUE(Near(Root->GetSocketTransform(FName(TEXT("Muzzle")), RTS_Component).GetLocation(), FVector(10.f, 0.f, 0.f)));
	EXPECT_TRUE(Near(Root->GetSocketLocation(FName(TEXT("Grip"))), Root->GetComponentLocation())) << "an unknown socket is the component";

	AActor* Child = World.SpawnActorAt<ATickActor>(FVector(5.f, 5.f, 5.f));
	// Snapping discards the child's (5,5,5) and takes the socket's placement. The yaws add up: 90
	// from the parent and 90 from the socket make 180.
	ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale, FName(TEXT("Muzzle"))));
	EXPECT_EQ(Child->GetAttachParentSocketName(), FName(TEXT("Muzzle")));
	EXPECT_TRUE(Near(Child->GetActorLocation(), FVector(100.f, 10.f, 0.f)));
	EXPECT_NEAR(FRotator::NormalizeAxis(Child->GetActorRotation().Yaw), 180.f, Tolerance);
	// Only the location changes; the parent keeps its yaw of 90, so the socket and the child on it
	// end up at (0,10,0).
	Parent->SetActorLocation(FVector::ZeroVector);
	EXPECT_TRUE(Near(Child->GetActorLocation(), FVector(0.f, 10.f, 0.f)));
}

TEST_F(SceneComponents, SetupAttachmentTakesEffectWhenRegistered)
{
	AActor* Actor = World.SpawnActorAt<ATickActor>(FVector(10.f, 0.f, 0.f));
	USceneComponent* Head = NewObject<USceneComponent>(Actor, FName(TEXT("Head")));
	// This only records the intended parent. The parent's list of children stays without Head
	// until registration, which then applies the relative location set in between.
	Head->SetupAttachment(Actor->GetRootComponent());
	Head->SetRelativeLocation(FVector(0.f, 0.f, 50.f));
	EXPECT_FALSE(Actor->GetRootComponent()->GetAttachChildren().Contains(Head));
	Head->RegisterComponent();
	EXPECT_TRUE(Actor->GetRootComponent()->GetAttachChildren().Contains(Head));
	EXPECT_TRUE(Near(Head->GetComponentLocation(), FVector(10.f, 0.f, 50.f)));
	// A world location is stored relative to the parent: the parent is at (10,0,0) without
	// rotation, so world zero becomes (-10,0,0).
	Head->SetWorldLocation(FVector(0.f, 0.f, 0.f));
	EXPECT_TRUE(Near(Head->GetRelativeLocation(), FVector(-10.f, 0.f, 0.f)));
}

TEST_F(SceneComponents, ComponentsAreFoundByClassAndTag)
{
	ACharacter* Character = World.SpawnActor<ACharacter>();
	ASSERT_NE(Character, nullptr);
	EXPECT_EQ(Character->GetRootComponent(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->GetCapsuleComponent()->GetName(), FString(TEXT("CollisionCylinder")));
	EXPECT_EQ(Character->GetMesh()->GetAttachParent(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->GetMovementComponent(), Character->GetCharacterMovement());
	EXPECT_EQ(Character->GetCharacterMovement()->UpdatedComponent, Character->GetCapsuleComponent());

	EXPECT_EQ(Character->FindComponentByClass<UCapsuleComponent>(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->FindComponentByClass<UPrimitiveComponent>(), Character->GetCapsuleComponent()) << "the first of the class";
	EXPECT_EQ(Character->FindComponentByClass<UInputComponent>(), nullptr);
	TArray<UPrimitiveComponent*> Primitives;
	Character->GetComponents(Primitives);
	// Arrays compare element by element, so this also fixes the order: the capsule before the
	// mesh, matching the first hit of the lookup by UPrimitiveComponent.
	EXPECT_EQ(Primitives, (TArray<UPrimitiveComponent*>{Character->GetCapsuleComponent(), Character->GetMesh()}));

	// Component tags and actor tags are separate lists: one is searched by GetComponentsByTag, the
	// other by ActorHasTag.
	Character->GetMesh()->ComponentTags.Add(FName(TEXT("Weapon")));
	Character->Tags.Add(FName(TEXT("Player")));
	EXPECT_EQ(Character->GetComponentsByTag(UActorComponent::StaticClass(), FName(TEXT("Weapon"))),
			  (TArray<UActorComponent*>{Character->GetMesh()}));
	// Class and tag must both match; the tag is on the mesh, so asking for capsules finds nothing.
	EXPECT_EQ(Character->GetComponentsByTag(UCapsuleComponent::StaticClass(), FName(TEXT("Weapon"))).Num(), 0);
	EXPECT_TRUE(Character->ActorHasTag(FName(TEXT("Player"))));
	EXPECT_FALSE(Character->ActorHasTag(FName(TEXT("Bot"))));
}

TEST_F(SceneComponents, ComponentAddedAfterBeginPlayCatchesUpAndCanBeDestroyed)
{
	AActor* Actor = World.SpawnActor<ATickActor>();
	// With the actor as its outer, the component is listed by the actor at once, even before it is
	// registered.
	UEventComponent* Late = NewObject<UEventComponent>(Actor, FName(TEXT("Late")));
	EXPECT_TRUE(Actor->GetComponents().Contains(Late));
	Late->RegisterComponent();
	// The whole log is compared, so spawning the actor must add no entry of its own. The actor is
	// already in play, so registering runs all three steps at once, in this order.
	EXPECT_EQ(EventLog(), (TArray<FString>{TEXT("Component:OnRegister"), TEXT("Component:InitializeComponent"), TEXT("Component:BeginPlay")}));
	World.Tick(0.1f);
	EXPECT_EQ(Late->TickCount, 1);

	Late->Deactivate();
	World.Tick(0.1f);
	EXPECT_EQ(Late->TickCount, 1) << "deactivated components do not tick";
	Late->Activate();
	World.Tick(0.1f);
	EXPECT_EQ(Late->TickCount, 2);

	Late->DestroyComponent();
	// EndPlay is logged during the call itself, with no tick needed in between.
	EXPECT_EQ(EventLog().Last(), FString(TEXT("Component:EndPlay:Destroyed")));
	EXPECT_FALSE(Actor->GetComponents().Contains(Late));
	EXPECT_TRUE(Late->IsPendingKill());
	World.Tick(0.1f);
	EXPECT_EQ(Late->TickCount, 2);
}

TEST_F(SceneComponents, CollisionProfilesSetTheSettingsAndChangesMakeThemCustom)
{
	ACharacter* Character = World.SpawnActor<ACharacter>();
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	EXPECT_EQ(Capsule->GetCollisionProfileName(), UCollisionProfile::Pawn_ProfileName);
	EXPECT_EQ(Capsule->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_EQ(Capsule->GetCollisionObjectType(), ECC_Pawn);
	EXPECT_EQ(Capsule->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
	EXPECT_EQ(Capsule->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Block);
	EXPECT_EQ(Character->GetMesh()->GetCollisionProfileName(), FName(TEXT("CharacterMesh")));
	EXPECT_EQ(Character->GetMesh()->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);

	// Changing a single channel is enough to drop the Pawn profile name, since the settings no
	// longer match that profile.
	Capsule->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Overlap);
	EXPECT_EQ(Capsule->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Overlap);
	EXPECT_EQ(Capsule->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);

	// Applying a named profile replaces the custom settings, including the responses to the
	// channels.
	Capsule->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
	EXPECT_FALSE(Capsule->IsCollisionEnabled());
	EXPECT_EQ(Capsule->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);

	FOutputDeviceCapture Capture;
	// An unknown name is logged and leaves the current profile in place. That profile is
	// NoCollision from the step above, so a fall back to the custom name would be noticed.
	Capsule->SetCollisionProfileName(FName(TEXT("NoSuchProfile")));
	EXPECT_EQ(Capsule->GetCollisionProfileName(), UCollisionProfile::NoCollision_ProfileName);
	EXPECT_TRUE(Capture.Contains(TEXT("no collision profile NoSuchProfile")));
}
