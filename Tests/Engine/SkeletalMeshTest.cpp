/*
 * Checks a skeletal mesh from its construction to its use on a component. The first part feeds a
 * small three-bone arm to the builder, inspects the render data it makes, then breaks the input in
 * one way per case and expects a named fault and no mesh. The second part gives the arm to a
 * turned character's mesh component and follows bones and sockets through bone, component, actor
 * and world space. It also covers new poses, assets shared between components, and a component
 * copied from a template, which gets its pose and animation instance on registration.
 */
#include "AnimationTestTypes.h"
#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshBuilder.h"
#include "GameFramework/Character.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Rendering/SkeletalMeshRenderData.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace
{
	// Absolute, and wide enough for the float residue left by chained rotations, such as a yaw on
	// the spine under a yaw on the actor.
	constexpr float Tolerance = 1e-3f;

	::testing::AssertionResult Near(const FVector& Actual, const FVector& Expected)
	{
		if (Actual.Equals(Expected, Tolerance)) return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << Actual.ToString() << " is not " << Expected.ToString();
	}

	::testing::AssertionResult Near(const FTransform& Actual, const FTransform& Expected)
	{
		// Equals on a transform covers rotation, translation and scale, so a bone at the right
		// place but turned wrongly still fails.
		if (Actual.Equals(Expected, Tolerance)) return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << Actual.ToString() << " is not " << Expected.ToString();
	}

	// The turn of the arm's spine in the reference pose. It sends +X to +Y, which is why the
	// hand's local (10,0,0) appears as (0,10,0) in component space.
	const FQuat Yaw90 = FQuat(FRotator(0.f, 90.f, 0.f));

	// One way to break the builder's input. What also serves as the test's name, Add puts in the
	// fault, and Expected is a part of the error text, not the whole of it.
	struct FFaultCase
	{
		const char* What;
		std::function<void(FSkeletalMeshBuilder&)> Add;
		// The bones come from the case alone, not from the arm.
		bool bOwnBones;
		const TCHAR* Expected;
	};

	// GoogleTest prints a parameter through this operator when a case fails; without it the struct
	// would appear as raw bytes.
	std::ostream& operator<<(std::ostream& Os, const FFaultCase& Case) { return Os << Case.What; }

	class BuilderFaults : public ::testing::TestWithParam<FFaultCase>
	{
	};

	// Adds a new level with one section and a single vertex carrying the given influences. Its
	// bone map holds root and hand but not spine, so an influence on spine is a real bone outside
	// the map. No triangle is added, so the vertex's weights are the only thing that can be at
	// fault.
	void OneBoneSection(FSkeletalMeshBuilder& B, std::initializer_list<FSkeletalMeshBuilder::FInfluence> Influences)
	{
		const int32 Lod = B.AddLOD();
		const int32 Sec = B.AddSection(Lod, {TEXT("root"), TEXT("hand")});
		B.AddVertex(Lod, Sec, FVector::ZeroVector, Influences);
	}
}

TEST(SkeletalMeshBuilder, TheArmBuildsWithContiguousSectionsAndSectionLocalBoneMaps)
{
	FSkeletalMeshBuilder B;
	AddArm(B);
	// An empty string is the builder's sign for valid input.
	EXPECT_EQ(B.Validate(), FString());
	FString Error;
	USkeletalMesh* Mesh = B.Build(GetTransientPackage(), NAME_None, Error);
	ASSERT_NE(Mesh, nullptr) << TCHAR_TO_UTF8(*Error);

	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Bones are stored root, spine, hand, so each parent index is lower than the child's own.
	// Component-space poses can then be built in a single forward pass.
	EXPECT_EQ(Skeleton.GetParentIndices(), (TArray<int32>{INDEX_NONE, 0, 1}));
	EXPECT_EQ(Skeleton.FindSocketIndex(TEXT("grip")), 0);
	EXPECT_EQ(Skeleton.GetSocketBoneIndex(0), 2);

	ASSERT_EQ(Mesh->GetLODNum(), 1);
	const FSkeletalMeshLODRenderData& Lod = Mesh->GetResourceForRendering()->LODRenderData[0];
	ASSERT_EQ(Lod.RenderSections.Num(), 2);
	const FSkelMeshRenderSection& Body = Lod.RenderSections[0];
	const FSkelMeshRenderSection& Arm = Lod.RenderSections[1];
	// Sections share one index list and one vertex list and follow each other without gaps. Two
	// triangles use indices 0 to 5 and four vertices use 0 to 3, so the arm section must start at
	// index 6 and vertex 4.
	EXPECT_EQ(Body.BaseIndex, 0u);
	EXPECT_EQ(Body.NumTriangles, 2u);
	EXPECT_EQ(Body.BaseVertexIndex, 0u);
	EXPECT_EQ(Body.NumVertices, 4u);
	// The count belongs to the section: 2 here, although a vertex of the arm section uses 3 bones.
	EXPECT_EQ(Body.MaxBoneInfluences, 2);
	EXPECT_EQ(Arm.BaseIndex, 6u);
	EXPECT_EQ(Arm.NumTriangles, 1u);
	EXPECT_EQ(Arm.BaseVertexIndex, 4u);
	EXPECT_EQ(Arm.NumVertices, 3u);
	EXPECT_EQ(Arm.MaxBoneInfluences, 3);
	EXPECT_EQ(Arm.MaterialIndex, 1);
	// Bone maps hold skeleton indices in the section's own order.
	EXPECT_EQ(Arm.BoneMap, (TArray<FBoneIndexType>{2, 1, 0}));
	// Corners are level-wide vertex indices.
	EXPECT_EQ(Lod.Indices, (TArray<uint32>{0, 1, 2, 0, 2, 3, 6, 5, 4}));
	ASSERT_EQ(Lod.SkinWeights.Num(), 7);
	ASSERT_EQ(Lod.Positions.Num(), 7);
	// Arm vertex 1: hand, spine, root by section-local index.
	const FSkinWeightInfo& Three = Lod.SkinWeights[5];
	// Entry 5 is the arm's base vertex 4 plus 1. These numbers index the section's bone map {2, 1,
	// 0}, not the skeleton: local 0 leads to skeleton bone 2, the hand.
	EXPECT_EQ(Three.InfluenceBones[0], 0);
	EXPECT_EQ(Three.InfluenceBones[1], 1);
	EXPECT_EQ(Three.InfluenceBones[2], 2);
	// Weights are whole numbers that add up to 255, so with 100 and 55 here the middle one must be
	// 100. Unused slots hold 0.
	EXPECT_EQ(Three.InfluenceWeights[0], 100);
	EXPECT_EQ(Three.InfluenceWeights[2], 55);
	EXPECT_EQ(Three.InfluenceWeights[3], 0);
}

TEST_P(BuilderFaults, AreRefusedWithTheFaultNamedAndNoMeshMade)
{
	const FFaultCase& Case = GetParam();
	FSkeletalMeshBuilder B;
	// The arm is valid by itself, so a fault added on top of it is the only one to report. A case
	// about the first bone cannot use it, because the arm would already hold index 0.
	if (!Case.bOwnBones) AddArm(B);
	Case.Add(B);
	FString Error;
	USkeletalMesh* Mesh = B.Build(GetTransientPackage(), NAME_None, Error);
	EXPECT_EQ(Mesh, nullptr);
	EXPECT_TRUE(Error.Contains(Case.Expected)) << TCHAR_TO_UTF8(*Error);
	// Runs after the failed build on purpose: Validate must give the same text, so the builder
	// still holds its input unchanged.
	EXPECT_EQ(B.Validate(), Error);
}

// In the cases built on the arm, new parts are numbered after the arm's own: the next bone is
// index 3, a new level is level 1, and the next triangle of section 1 is triangle 1. The expected
// texts depend on those numbers, so a change to the arm's size must be carried over here.
INSTANTIATE_TEST_SUITE_P(
	SkeletalMeshBuilder, BuilderFaults,
	::testing::Values(
		FFaultCase{"no bones", [](FSkeletalMeshBuilder&) {}, true, TEXT("no bones")},
		FFaultCase{"unnamed bone", [](FSkeletalMeshBuilder& B) { B.AddBone(NAME_None, TEXT("hand"), FTransform::Identity); }, false,
				   TEXT("bone 3 has no name")},
		FFaultCase{"duplicate bone", [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("spine"), TEXT("hand"), FTransform::Identity); }, false,
				   TEXT("two bones are named 'spine'")},
		FFaultCase{"first bone has a parent",
				   [](FSkeletalMeshBuilder& B) {
					   // Bone b is added as well so that a's parent does exist; otherwise the case
					   // could be refused for an unknown parent instead.
					   B.AddBone(TEXT("a"), TEXT("b"), FTransform::Identity);
					   B.AddBone(TEXT("b"), NAME_None, FTransform::Identity);
				   },
				   true, TEXT("the first bone 'a' must be the root")},
		FFaultCase{"second root", [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("other"), NAME_None, FTransform::Identity); }, false,
				   TEXT("only the first bone may be the root")},
		FFaultCase{"unknown parent", [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("finger"), TEXT("thumb"), FTransform::Identity); }, false,
				   TEXT("has parent 'thumb', which is no bone")},
		FFaultCase{"parent after child",
				   [](FSkeletalMeshBuilder& B) {
					   // AddBone takes a parent name that is not known yet; the order is judged
					   // when the whole skeleton is checked. Here finger gets index 3 and its
					   // parent knuckle index 4.
					   B.AddBone(TEXT("finger"), TEXT("knuckle"), FTransform::Identity);
					   B.AddBone(TEXT("knuckle"), TEXT("hand"), FTransform::Identity);
				   },
				   false, TEXT("bone 'finger' (index 3) has parent 'knuckle' at index 4: a parent must come before its children")},
		FFaultCase{"own parent", [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("loop"), TEXT("loop"), FTransform::Identity); }, false,
				   TEXT("'loop' is its own parent")},
		FFaultCase{"reference pose not finite",
				   [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("finger"), TEXT("hand"), FTransform(FVector(NAN, 0.f, 0.f))); }, false,
				   TEXT("bone 'finger' has a reference pose that is not finite")},
		FFaultCase{"rotation not unit",
				   [](FSkeletalMeshBuilder& B) { B.AddBone(TEXT("finger"), TEXT("hand"), FTransform(FQuat(0.f, 0.f, 0.f, 2.f))); }, false,
				   TEXT("not a unit rotation")},
		FFaultCase{"socket on no bone", [](FSkeletalMeshBuilder& B) { B.AddSocket(TEXT("muzzle"), TEXT("gun"), FTransform::Identity); }, false,
				   TEXT("socket 'muzzle' is on 'gun', which is no bone")},
		FFaultCase{"socket named like a bone", [](FSkeletalMeshBuilder& B) { B.AddSocket(TEXT("hand"), TEXT("spine"), FTransform::Identity); },
				   false, TEXT("socket 'hand' has the name of a bone")},
		FFaultCase{"duplicate socket", [](FSkeletalMeshBuilder& B) { B.AddSocket(TEXT("grip"), TEXT("root"), FTransform::Identity); }, false,
				   TEXT("two sockets are named 'grip'")},
		FFaultCase{"bone map names no bone",
				   [](FSkeletalMeshBuilder& B) {
					   const int32 Lod = B.AddLOD();
					   B.AddSection(Lod, {TEXT("root"), TEXT("tail")});
				   },
				   false, TEXT("level of detail 1, section 0: the bone map names 'tail', which is no bone")},
		FFaultCase{"influence outside the bone map", [](FSkeletalMeshBuilder& B) { OneBoneSection(B, {{TEXT("spine"), 255}}); }, false,
				   TEXT("vertex 0: bone 'spine' is not in the section's bone map")},
		FFaultCase{"weights short of 255", [](FSkeletalMeshBuilder& B) { OneBoneSection(B, {{TEXT("root"), 200}, {TEXT("hand"), 54}}); },
				   false, TEXT("the weights add up to 254, not 255")},
		FFaultCase{"weights over 255", [](FSkeletalMeshBuilder& B) { OneBoneSection(B, {{TEXT("root"), 200}, {TEXT("hand"), 100}}); }, false,
				   TEXT("the weights add up to 300, not 255")},
		FFaultCase{"no influence", [](FSkeletalMeshBuilder& B) { OneBoneSection(B, {}); }, false, TEXT("no bone moves it")},
		FFaultCase{"bone twice in a vertex", [](FSkeletalMeshBuilder& B) { OneBoneSection(B, {{TEXT("root"), 200}, {TEXT("root"), 55}}); },
				   false, TEXT("bone 'root' is named twice")},
		FFaultCase{"too many influences",
				   [](FSkeletalMeshBuilder& B) {
					   TArray<FName> Map;
					   // Thirteen different bones, all in the section's map, rule out the faults
					   // of a repeated bone or one outside the map.
					   for (int32 I = 0; I < 13; ++I)
					   {
						   const FName Name(*FString::Printf(TEXT("f%d"), I));
						   B.AddBone(Name, TEXT("hand"), FTransform::Identity);
						   Map.Add(Name);
					   }
					   const int32 Lod = B.AddLOD();
					   const int32 Sec = B.AddSection(Lod, Map);
					   // Twelve weights of 20 and one of 15 add up to 255, so the sum is correct
					   // and only the number of influences breaks a rule.
					   B.AddVertex(Lod, Sec, FVector::ZeroVector,
								   {{Map[0], 20}, {Map[1], 20}, {Map[2], 20}, {Map[3], 20}, {Map[4], 20}, {Map[5], 20}, {Map[6], 20},
									{Map[7], 20}, {Map[8], 20}, {Map[9], 20}, {Map[10], 20}, {Map[11], 20}, {Map[12], 15}});
				   },
				   false, TEXT("13 bones move it, more than 12")},
		FFaultCase{"corner outside the section",
				   [](FSkeletalMeshBuilder& B) {
					   // Section 1 of the arm has three vertices; 3 is the first vertex of no section.
					   B.AddTriangle(0, 1, 0, 1, 3);
				   },
				   false, TEXT("level of detail 0, section 1, triangle 1: corner 3 is not a vertex of the section (it has 3)")},
		FFaultCase{"vertex in a missing section",
				   [](FSkeletalMeshBuilder& B) { B.AddVertex(0, 5, FVector::ZeroVector, {{TEXT("root"), 255}}); }, false,
				   TEXT("level of detail 0 has no section 5")},
		FFaultCase{"section in a missing level", [](FSkeletalMeshBuilder& B) { B.AddSection(3, {TEXT("root")}); }, false,
				   TEXT("level of detail 3, which does not exist")}),
	[](const ::testing::TestParamInfo<FFaultCase>& Info) {
		std::string Name;
		// Test names may hold only letters, digits and underscores and must differ within the
		// suite: "no bones" becomes "no_bones". The cast matters because isalnum is undefined for
		// negative char values.
		for (const char* C = Info.param.What; *C; ++C) Name += std::isalnum(static_cast<unsigned char>(*C)) ? *C : '_';
		return Name;
	});

// --- The component ---------------------------------------------------------------------------------

namespace
{
	// Fixture for the component tests: a spawned character whose mesh component already carries
	// the arm in its reference pose. Tests may swap the mesh or the pose freely, as SetUp starts
	// over with a new world each time.
	class SkeletalMeshComponents : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The character's mesh sits at the actor: (100,0,0), turned 90 degrees of yaw.
			Character = World.SpawnActorAt<ACharacter>(FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
			// A fatal failure here leaves SetUp before Character is used, and GoogleTest then
			// skips the test body, so the tests need no null check of their own.
			ASSERT_NE(Character, nullptr);
			Mesh = Character->GetMesh();
			Mesh->SetSkeletalMesh(MakeArmMesh());
		}

		FTestWorld World;
		ACharacter* Character = nullptr;
		USkeletalMeshComponent* Mesh = nullptr;
	};
}

TEST_F(SkeletalMeshComponents, BoneAndSocketLookupsFollowTheSkeleton)
{
	EXPECT_EQ(Mesh->GetNumBones(), 3);
	EXPECT_EQ(Mesh->GetBoneIndex(TEXT("hand")), 2);
	// The name grip belongs to a socket, so the bone lookup does not find it. The reverse differs:
	// the socket calls below accept bone names too, and a bone such as spine answers with itself.
	EXPECT_EQ(Mesh->GetBoneIndex(TEXT("grip")), INDEX_NONE);
	EXPECT_EQ(Mesh->GetBoneIndex(NAME_None), INDEX_NONE);
	EXPECT_EQ(Mesh->GetBoneName(1), FName(TEXT("spine")));
	// Indices past either end give NAME_None; the arm's valid ones are 0 to 2.
	EXPECT_EQ(Mesh->GetBoneName(3), NAME_None);
	EXPECT_EQ(Mesh->GetBoneName(-1), NAME_None);
	EXPECT_EQ(Mesh->GetParentBone(TEXT("hand")), FName(TEXT("spine")));
	EXPECT_EQ(Mesh->GetParentBone(TEXT("root")), NAME_None);
	EXPECT_EQ(Mesh->GetSocketBoneName(TEXT("grip")), FName(TEXT("hand")));
	EXPECT_EQ(Mesh->GetSocketBoneName(TEXT("spine")), FName(TEXT("spine")));
	EXPECT_EQ(Mesh->GetSocketBoneName(TEXT("nothing")), NAME_None);
	EXPECT_TRUE(Mesh->DoesSocketExist(TEXT("grip")));
	EXPECT_TRUE(Mesh->DoesSocketExist(TEXT("root")));
	EXPECT_FALSE(Mesh->DoesSocketExist(TEXT("nothing")));
	// The component's own sockets still count.
	Mesh->SetSocket(TEXT("extra"), FTransform(FVector(1.f, 0.f, 0.f)));
	EXPECT_TRUE(Mesh->DoesSocketExist(TEXT("extra")));
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("extra"), RTS_Component), FTransform(FVector(1.f, 0.f, 0.f))));

	// Without a mesh there are no bones.
	Mesh->SetSkeletalMesh(nullptr);
	// With the mesh cleared, lookups give empty answers, and a bone transform falls back to the
	// component's own.
	EXPECT_EQ(Mesh->GetNumBones(), 0);
	EXPECT_EQ(Mesh->GetBoneIndex(TEXT("hand")), INDEX_NONE);
	EXPECT_EQ(Mesh->GetSkeletalMeshRenderData(), nullptr);
	EXPECT_EQ(Mesh->GetComponentSpaceTransforms().Num(), 0);
	EXPECT_FALSE(Mesh->DoesSocketExist(TEXT("grip")));
	EXPECT_TRUE(Near(Mesh->GetBoneTransform(0), Mesh->GetComponentTransform()));
}

TEST_F(SkeletalMeshComponents, ComponentSpaceAndWorldTransformsMatchTheHandComputedArm)
{
	const TArray<FTransform>& Pose = Mesh->GetComponentSpaceTransforms();
	ASSERT_EQ(Pose.Num(), 3);
	// Each bone is its local transform carried through its parent's. The root is at (0,0,10); the
	// spine adds (0,0,20) and a yaw of 90; the hand's local (10,0,0) is turned by that yaw into
	// (0,10,0), which gives (0,10,30).
	EXPECT_TRUE(Near(Pose[0], FTransform(FVector(0.f, 0.f, 10.f))));
	EXPECT_TRUE(Near(Pose[1], FTransform(Yaw90, FVector(0.f, 0.f, 30.f))));
	EXPECT_TRUE(Near(Pose[2], FTransform(Yaw90, FVector(0.f, 10.f, 30.f))));

	// World: the actor's yaw turns (0,10,30) into (-10,0,30), then (100,0,0) is added.
	EXPECT_TRUE(Near(Mesh->GetBoneTransform(2).GetLocation(), FVector(90.f, 0.f, 30.f)));
	EXPECT_TRUE(Near(Mesh->GetBoneLocation(TEXT("hand")), FVector(90.f, 0.f, 30.f)));
	// The second argument stands in for the component's transform, so passing the identity leaves
	// the bone in component space.
	EXPECT_TRUE(Near(Mesh->GetBoneTransform(2, FTransform::Identity), Pose[2]));
	// Bone 7 does not exist, and the result is the component's transform rather than an error.
	EXPECT_TRUE(Near(Mesh->GetBoneTransform(7), Mesh->GetComponentTransform()));

	// The socket in each space.
	EXPECT_TRUE(Near(Mesh->GetSocketLocation(TEXT("grip")), FVector(85.f, 0.f, 30.f)));
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("grip"), RTS_Component), FTransform(Yaw90, FVector(0.f, 15.f, 30.f))));
	// Same values as in component space, because the mesh component sits at the actor without an
	// offset of its own.
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("grip"), RTS_Actor), FTransform(Yaw90, FVector(0.f, 15.f, 30.f))));
	// For a socket the parent is the bone that carries it, so this is its offset from the hand,
	// with the spine's turn not included.
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("grip"), RTS_ParentBoneSpace), FTransform(FVector(5.f, 0.f, 0.f))));
	// A bone in its parent's space is its local transform.
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("hand"), RTS_ParentBoneSpace), FTransform(FVector(10.f, 0.f, 0.f))));
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("spine"), RTS_ParentBoneSpace), FTransform(Yaw90, FVector(0.f, 0.f, 20.f))));
	// Neither socket nor bone: the component's own transform.
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("nothing")), Mesh->GetComponentTransform()));
}

TEST_F(SkeletalMeshComponents, ANewPoseMovesBonesSocketsAndWhatIsAttachedToThem)
{
	USceneComponent* Held = NewObject<USceneComponent>(Character, FName(TEXT("Held")));
	Held->RegisterComponent();
	ASSERT_TRUE(Held->AttachToComponent(Mesh, FAttachmentTransformRules::SnapToTargetNotIncludingScale, TEXT("grip")));
	EXPECT_TRUE(Near(Held->GetComponentLocation(), FVector(85.f, 0.f, 30.f)));

	// The spine straightened: hand (10,0,30), grip (15,0,30) in component space.
	TArray<FTransform> Locals = Mesh->GetBoneSpaceTransforms();
	ASSERT_EQ(Locals.Num(), 3);
	// Only the spine's turn is dropped; its offset of 20 stays. The hand keeps its local (10,0,0),
	// which now points along +X in component space.
	Locals[1] = FTransform(FVector(0.f, 0.f, 20.f));
	ASSERT_TRUE(Mesh->SetBoneSpaceTransforms(Locals));
	EXPECT_TRUE(Near(Mesh->GetComponentSpaceTransforms()[2], FTransform(FVector(10.f, 0.f, 30.f))));
	EXPECT_TRUE(Near(Mesh->GetSocketTransform(TEXT("grip"), RTS_Component).GetLocation(), FVector(15.f, 0.f, 30.f)));
	// Held follows without being touched: the grip's (15,0,30) is turned by the actor's yaw into
	// (0,15,30), then moved by (100,0,0).
	EXPECT_TRUE(Near(Held->GetComponentLocation(), FVector(100.f, 15.f, 30.f)));

	// A pose of the wrong size, or not finite, changes nothing.
	Locals.SetNum(2);
	// Two transforms for three bones: the count must match the skeleton exactly.
	EXPECT_FALSE(Mesh->SetBoneSpaceTransforms(Locals));
	// Taken afresh from the component because Locals has lost its last entry; the bad pose must
	// have the right size so that only the NaN can cause the refusal.
	TArray<FTransform> Bad = Mesh->GetBoneSpaceTransforms();
	Bad[2] = FTransform(FVector(NAN, 0.f, 0.f));
	EXPECT_FALSE(Mesh->SetBoneSpaceTransforms(Bad));
	EXPECT_TRUE(Near(Mesh->GetComponentSpaceTransforms()[2], FTransform(FVector(10.f, 0.f, 30.f))));

	// A new mesh with the reference pose brings the turned spine back.
	Mesh->SetSkeletalMesh(MakeArmMesh(), true);
	// The attachment is by socket name, so it survives the change of mesh and finds the new mesh's
	// grip.
	EXPECT_TRUE(Near(Held->GetComponentLocation(), FVector(85.f, 0.f, 30.f)));
}

TEST_F(SkeletalMeshComponents, RenderDataAndPhysicsAssetsComeFromTheSharedAsset)
{
	ASSERT_NE(Mesh->GetSkeletalMeshRenderData(), nullptr);
	EXPECT_EQ(Mesh->GetNumLODs(), 1);
	// Compares pointers: the component hands out the asset's render data itself, not a copy.
	EXPECT_EQ(Mesh->GetSkeletalMeshRenderData(), Mesh->GetSkeletalMesh()->GetResourceForRendering());

	// The shadow physics asset is the asset's: a second component sees a change made through the first.
	USkeletalMeshComponent* Other = NewObject<USkeletalMeshComponent>(Character, FName(TEXT("Other")));
	Other->RegisterComponent();
	Other->SetSkeletalMesh(Mesh->GetSkeletalMesh());
	UPhysicsAsset* Shadow = NewObject<UPhysicsAsset>(GetTransientPackage());
	// From here only the mesh asset refers to Shadow in a way the collector sees; the local
	// pointer does not keep it alive. That makes the checks after the collection meaningful.
	Mesh->GetSkeletalMesh()->SetShadowPhysicsAsset(Shadow);
	EXPECT_EQ(Other->GetSkeletalMesh()->GetShadowPhysicsAsset(), Shadow);

	// The component keeps its mesh, and the mesh its physics assets, through a collection.
	CollectGarbage();
	ASSERT_TRUE(IsValid(Mesh->GetSkeletalMesh()));
	EXPECT_EQ(Mesh->GetSkeletalMesh()->GetShadowPhysicsAsset(), Shadow);
	EXPECT_TRUE(IsValid(Shadow));
}

TEST_F(SkeletalMeshComponents, AComponentMadeFromATemplateIsPosedAndAnimatedWhenRegistered)
{
	Mesh->SetAnimInstanceClass(UCurveCopyAnimInstance::StaticClass());
	// Setting the class on the registered component creates the instance at once, with no tick
	// needed.
	ASSERT_NE(Mesh->GetAnimInstance(), nullptr);
	// The template's mesh and class are copied as properties; its pose and animation instance are not.
	USkeletalMeshComponent* Copy = NewObject<USkeletalMeshComponent>(Character, FName(TEXT("Copy")), RF_NoFlags, Mesh);
	ASSERT_NE(Copy, nullptr);
	ASSERT_EQ(Copy->GetSkeletalMesh(), Mesh->GetSkeletalMesh());
	// Registration fills in what the template did not pass on: the pose from the copied mesh and
	// an instance of the copied class.
	Copy->RegisterComponent();
	ASSERT_EQ(Copy->GetComponentSpaceTransforms().Num(), 3);
	// The hand is at its reference pose, which shows that the pose was computed and not just sized
	// to three bones.
	EXPECT_TRUE(Near(Copy->GetComponentSpaceTransforms()[2], FTransform(Yaw90, FVector(0.f, 10.f, 30.f))));
	EXPECT_EQ(Copy->GetBoneSpaceTransforms().Num(), 3);
	ASSERT_NE(Cast<UCurveCopyAnimInstance>(Copy->GetAnimInstance()), nullptr);
	// Both components use the same class but need separate instances, each owned by its own
	// component; a shared one would tie their animation together.
	EXPECT_NE(Copy->GetAnimInstance(), Mesh->GetAnimInstance());
	EXPECT_EQ(Copy->GetAnimInstance()->GetOwningComponent(), Copy);
}
