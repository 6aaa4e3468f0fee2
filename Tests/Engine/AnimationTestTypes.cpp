/*
 * Builds the small arm mesh used by the animation tests and implements the animation instance that
 * records its curves. AddArm only fills a builder, so a caller can add more before building, while
 * MakeArmMesh goes on to a finished mesh.
 */
#include "AnimationTestTypes.h"

#include "Engine/SkeletalMesh.h"

IMPLEMENT_QLX_CLASS(UCurveCopyAnimInstance, TEXT("/Script/EngineTests"), CLASS_Transient, nullptr) {}

void UCurveCopyAnimInstance::NativeUpdateAnimation(float DeltaSeconds)
{
	Super::NativeUpdateAnimation(DeltaSeconds);
	// Replaces the whole map, so a curve that has left the list leaves the copy too.
	Copied = GetAnimationCurveList(EAnimCurveType::AttributeCurve);
	++Updates;
}

void AddArm(FSkeletalMeshBuilder& B)
{
	// Parents are added before their children, and each transform is relative to the parent.
	B.AddBone(TEXT("root"), NAME_None, FTransform(FVector(0.f, 0.f, 10.f)));
	B.AddBone(TEXT("spine"), TEXT("root"), FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 20.f)));
	B.AddBone(TEXT("hand"), TEXT("spine"), FTransform(FVector(10.f, 0.f, 0.f)));
	B.AddSocket(TEXT("grip"), TEXT("hand"), FTransform(FVector(5.f, 0.f, 0.f)));

	const int32 Lod = B.AddLOD();
	const int32 Body = B.AddSection(Lod, {TEXT("root"), TEXT("spine")});
	B.AddVertex(Lod, Body, FVector(0.f, 0.f, 0.f), {{TEXT("root"), 255}});
	B.AddVertex(Lod, Body, FVector(0.f, 0.f, 30.f), {{TEXT("spine"), 255}});
	// Weights add up to 255 for each vertex: 128 + 127 here, and 100 + 100 + 55 in the arm
	// section.
	B.AddVertex(Lod, Body, FVector(5.f, 0.f, 20.f), {{TEXT("root"), 128}, {TEXT("spine"), 127}});
	B.AddVertex(Lod, Body, FVector(-5.f, 0.f, 20.f), {{TEXT("spine"), 255}});
	B.AddTriangle(Lod, Body, 0, 1, 2);
	B.AddTriangle(Lod, Body, 0, 2, 3);

	// The bone order differs from the skeleton's: hand is first here but third there, so section
	// indices and skeleton indices are not interchangeable.
	const int32 Arm = B.AddSection(Lod, {TEXT("hand"), TEXT("spine"), TEXT("root")}, 1);
	B.AddVertex(Lod, Arm, FVector(0.f, 10.f, 30.f), {{TEXT("hand"), 255}});
	B.AddVertex(Lod, Arm, FVector(0.f, 15.f, 30.f), {{TEXT("hand"), 100}, {TEXT("spine"), 100}, {TEXT("root"), 55}});
	B.AddVertex(Lod, Arm, FVector(0.f, 5.f, 30.f), {{TEXT("spine"), 255}});
	B.AddTriangle(Lod, Arm, 2, 1, 0);
}

USkeletalMesh* MakeArmMesh(UObject* Outer)
{
	FSkeletalMeshBuilder B;
	AddArm(B);
	FString Error;
	USkeletalMesh* Mesh = B.Build(Outer ? Outer : GetTransientPackage(), NAME_None, Error);
	// A failed build stops here, so callers do not test the result for null.
	check(Mesh);
	return Mesh;
}
