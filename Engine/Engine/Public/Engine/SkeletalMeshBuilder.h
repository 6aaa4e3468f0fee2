#pragma once

#include "CoreMinimal.h"

#include <initializer_list>

class FReferenceSkeleton;
class FSkeletalMeshRenderData;
class UObject;
class USkeletalMesh;

// Builds a skeletal mesh in code (tests, built-in content). Bones, sockets,
// levels of detail, sections, vertices and triangles are added in any order
// of calls; Build checks every invariant that FReferenceSkeleton and the
// render data state and makes the mesh only when all hold, else it makes
// nothing and says the first fault it found.
//
//   FSkeletalMeshBuilder B;
//   B.AddBone(TEXT("root"), NAME_None, FTransform::Identity);
//   B.AddBone(TEXT("hand"), TEXT("root"), FTransform(FVector(0, 50, 0)));
//   B.AddSocket(TEXT("grip"), TEXT("hand"), FTransform(FVector(5, 0, 0)));
//   const int32 Lod = B.AddLOD();
//   const int32 Sec = B.AddSection(Lod, {TEXT("root"), TEXT("hand")});
//   B.AddVertex(Lod, Sec, FVector(0, 0, 0), {{TEXT("root"), 255}});
//   ...
//   FString Error;
//   USkeletalMesh* Mesh = B.Build(Outer, TEXT("Arm"), Error);
class FSkeletalMeshBuilder
{
public:
	struct FInfluence
	{
		FName Bone;
		uint8 Weight = 0;
	};

	// Parent NAME_None makes a root; a parent is named, so it may be added after
	// its child, which Build refuses.
	void AddBone(FName Name, FName Parent, const FTransform& LocalRefPose);
	void AddSocket(FName Name, FName Bone, const FTransform& RelativeToBone);
	// Returns the new level's index.
	int32 AddLOD();
	// BoneMap names the skeleton bones the section's vertices may use, in
	// section-local order. Returns the section's index in its level.
	int32 AddSection(int32 LOD, std::initializer_list<FName> BoneMap, uint16 MaterialIndex = 0);
	int32 AddSection(int32 LOD, const TArray<FName>& BoneMap, uint16 MaterialIndex = 0);
	// Returns the vertex's index within its section.
	int32 AddVertex(int32 LOD, int32 Section, const FVector& Position, std::initializer_list<FInfluence> Influences);
	// Corners are vertex indices within the section.
	void AddTriangle(int32 LOD, int32 Section, int32 A, int32 B, int32 C);

	// A new mesh in Outer, or null with OutError set. The builder can build again.
	USkeletalMesh* Build(UObject* Outer, FName Name, FString& OutError) const;
	// The first fault, without making anything; empty when Build would succeed.
	FString Validate() const;

private:
	struct FBone
	{
		FName Name;
		FName Parent;
		FTransform Local;
	};
	struct FSocket
	{
		FName Name;
		FName Bone;
		FTransform Local;
	};
	struct FVertex
	{
		FVector Position;
		TArray<FInfluence> Influences;
	};
	struct FSection
	{
		TArray<FName> BoneMap;
		uint16 MaterialIndex = 0;
		TArray<FVertex> Vertices;
		TArray<int32> Corners;
	};
	struct FLOD
	{
		TArray<FSection> Sections;
	};

	FSection* FindSection(int32 LOD, int32 Section);
	void Misuse(const FString& What);
	FString Check(FReferenceSkeleton* OutSkeleton, FSkeletalMeshRenderData* OutRender) const;

	TArray<FBone> Bones;
	TArray<FSocket> Sockets;
	TArray<FLOD> LODs;
	// The first call that named a level or section that does not exist.
	FString FirstMisuse;
};
