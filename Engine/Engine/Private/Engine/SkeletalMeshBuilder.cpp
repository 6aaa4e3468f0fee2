/*
 * Collects bones, sockets and levels of detail by name, then checks them and turns them into the
 * index-based skeleton and render data of a USkeletalMesh. The Add calls store their input almost
 * unchecked, and a bad level or section index is remembered as a misuse. Validate and Build share
 * Check, which reports the first problem as text and gives an empty string on success. Levels must
 * be added before their sections, and sections before their vertices and triangles, while bones
 * may be added at any point before the check.
 */
#include "Engine/SkeletalMeshBuilder.h"

#include "Engine/SkeletalMesh.h"
#include "ReferenceSkeleton.h"
#include "Rendering/SkeletalMeshRenderData.h"

namespace
{
	FString Quoted(FName Name) { return FString(TEXT("'")) + Name.ToString() + TEXT("'"); }
}

void FSkeletalMeshBuilder::AddBone(FName Name, FName Parent, const FTransform& LocalRefPose)
{
	// The parent is kept as a name and resolved in Check, so nothing is looked up or refused here.
	Bones.Add(FBone{Name, Parent, LocalRefPose});
}

void FSkeletalMeshBuilder::AddSocket(FName Name, FName Bone, const FTransform& RelativeToBone)
{
	Sockets.Add(FSocket{Name, Bone, RelativeToBone});
}

int32 FSkeletalMeshBuilder::AddLOD()
{
	return LODs.Add(FLOD());
}

int32 FSkeletalMeshBuilder::AddSection(int32 LOD, std::initializer_list<FName> BoneMap, uint16 MaterialIndex)
{
	TArray<FName> Map;
	for (FName Bone : BoneMap) Map.Add(Bone);
	return AddSection(LOD, Map, MaterialIndex);
}

int32 FSkeletalMeshBuilder::AddSection(int32 LOD, const TArray<FName>& BoneMap, uint16 MaterialIndex)
{
	// A bad index does not stop the caller: it is noted, INDEX_NONE comes back, and Check later
	// fails with this message.
	if (!LODs.IsValidIndex(LOD))
	{
		Misuse(FString::Printf(TEXT("a section was added to level of detail %d, which does not exist"), LOD));
		return INDEX_NONE;
	}
	FSection Section;
	Section.BoneMap = BoneMap;
	Section.MaterialIndex = MaterialIndex;
	return LODs[LOD].Sections.Add(MoveTemp(Section));
}

FSkeletalMeshBuilder::FSection* FSkeletalMeshBuilder::FindSection(int32 LOD, int32 Section)
{
	if (!LODs.IsValidIndex(LOD) || !LODs[LOD].Sections.IsValidIndex(Section))
	{
		Misuse(FString::Printf(TEXT("level of detail %d has no section %d"), LOD, Section));
		return nullptr;
	}
	// Points into the section array, so it holds only until another section or level is added;
	// callers use it at once and do not keep it.
	return &LODs[LOD].Sections[Section];
}

int32 FSkeletalMeshBuilder::AddVertex(int32 LOD, int32 Section, const FVector& Position, std::initializer_list<FInfluence> Influences)
{
	FSection* Target = FindSection(LOD, Section);
	if (!Target) return INDEX_NONE;
	FVertex Vertex;
	Vertex.Position = Position;
	for (const FInfluence& Influence : Influences) Vertex.Influences.Add(Influence);
	// The returned index counts within this section, starting at 0, and is what AddTriangle
	// expects for its corners.
	return Target->Vertices.Add(MoveTemp(Vertex));
}

void FSkeletalMeshBuilder::AddTriangle(int32 LOD, int32 Section, int32 A, int32 B, int32 C)
{
	FSection* Target = FindSection(LOD, Section);
	if (!Target) return;
	// Corners are not compared with the vertex count yet, so a triangle may be added before the
	// vertices it names.
	Target->Corners.Add(A);
	Target->Corners.Add(B);
	Target->Corners.Add(C);
}

void FSkeletalMeshBuilder::Misuse(const FString& What)
{
	// Only the first misuse is kept, since later ones often follow from it: a failed AddSection
	// returns INDEX_NONE, and using that for AddVertex is a misuse too.
	if (FirstMisuse.IsEmpty()) FirstMisuse = What;
}

FString FSkeletalMeshBuilder::Validate() const
{
	// With no outputs the same checks run and their results are dropped, so Validate and Build
	// cannot disagree about the input.
	return Check(nullptr, nullptr);
}

USkeletalMesh* FSkeletalMeshBuilder::Build(UObject* Outer, FName Name, FString& OutError) const
{
	FReferenceSkeleton Skeleton;
	FSkeletalMeshRenderData Render;
	// Filled as locals first, so a failed check creates no mesh object. Build is const and Check
	// copies what it needs, so one builder can build several meshes.
	OutError = Check(&Skeleton, &Render);
	if (!OutError.IsEmpty()) return nullptr;
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(Outer, USkeletalMesh::StaticClass(), Name);
	if (!Mesh)
	{
		OutError = FString(TEXT("no mesh object could be made under the name ")) + Quoted(Name);
		return nullptr;
	}
	Mesh->RefSkeleton = MoveTemp(Skeleton);
	Mesh->RenderData = MoveTemp(Render);
	return Mesh;
}

// Works in stages, bones, sockets, then levels of detail, each relying on the name maps of the one
// before. Results gather in locals and move to the outputs only at the end, so an early return
// leaves the outputs as they were. Either output may be null.
FString FSkeletalMeshBuilder::Check(FReferenceSkeleton* OutSkeleton, FSkeletalMeshRenderData* OutRender) const
{
	// Reported before anything else, because a refused Add call means the stored data is not what
	// the caller described.
	if (!FirstMisuse.IsEmpty()) return FirstMisuse;

	// Bones: names first, so that a parent named later is told apart from an unknown one.
	if (Bones.Num() == 0) return TEXT("the skeleton has no bones: it needs a root bone");
	if (Bones.Num() > 65535) return TEXT("the skeleton has more than 65535 bones");
	TMap<FName, int32> BoneIndexByName;
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		const FBone& Bone = Bones[Index];
		if (Bone.Name.IsNone()) return FString::Printf(TEXT("bone %d has no name"), Index);
		if (BoneIndexByName.Contains(Bone.Name)) return FString(TEXT("two bones are named ")) + Quoted(Bone.Name);
		BoneIndexByName.Add(Bone.Name, Index);
	}
	TArray<int32> Parents;
	Parents.Reserve(Bones.Num());
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		const FBone& Bone = Bones[Index];
		if (!Bone.Local.IsValid())
			return FString(TEXT("bone ")) + Quoted(Bone.Name) + TEXT(" has a reference pose that is not finite or not a unit rotation");
		if (Bone.Parent.IsNone())
		{
			// Exactly one root, at index 0: the first bone must have no parent and every later one
			// must have one.
			if (Index != 0)
				return FString(TEXT("bone ")) + Quoted(Bone.Name) + TEXT(" has no parent, but only the first bone may be the root");
			Parents.Add(INDEX_NONE);
			continue;
		}
		if (Index == 0) return FString(TEXT("the first bone ")) + Quoted(Bone.Name) + TEXT(" must be the root, but has parent ") + Quoted(Bone.Parent);
		const int32* Parent = BoneIndexByName.Find(Bone.Parent);
		if (!Parent) return FString(TEXT("bone ")) + Quoted(Bone.Name) + TEXT(" has parent ") + Quoted(Bone.Parent) + TEXT(", which is no bone");
		if (*Parent == Index) return FString(TEXT("bone ")) + Quoted(Bone.Name) + TEXT(" is its own parent");
		// ComposeComponentSpace makes a single forward pass and reads the parent's result, so a
		// parent at index 5 for a bone at index 3 would be read before it was computed. The order
		// also rules out cycles.
		if (*Parent > Index)
			return FString::Printf(TEXT("bone %s (index %d) has parent %s at index %d: a parent must come before its children"), *Quoted(Bone.Name),
								   Index, *Quoted(Bone.Parent), *Parent);
		Parents.Add(*Parent);
	}

	// Sockets share the name space of bones: a name finds one transform.
	TMap<FName, int32> SocketIndexByName;
	TArray<int32> SocketBones;
	for (int32 Index = 0; Index < Sockets.Num(); ++Index)
	{
		const FSocket& Socket = Sockets[Index];
		if (Socket.Name.IsNone()) return FString::Printf(TEXT("socket %d has no name"), Index);
		if (BoneIndexByName.Contains(Socket.Name)) return FString(TEXT("socket ")) + Quoted(Socket.Name) + TEXT(" has the name of a bone");
		if (SocketIndexByName.Contains(Socket.Name)) return FString(TEXT("two sockets are named ")) + Quoted(Socket.Name);
		const int32* Bone = BoneIndexByName.Find(Socket.Bone);
		if (!Bone) return FString(TEXT("socket ")) + Quoted(Socket.Name) + TEXT(" is on ") + Quoted(Socket.Bone) + TEXT(", which is no bone");
		if (!Socket.Local.IsValid())
			return FString(TEXT("socket ")) + Quoted(Socket.Name) + TEXT(" has a transform that is not finite or not a unit rotation");
		// Entered in step with SocketBones, so one index serves the socket's name, bone and
		// transform.
		SocketIndexByName.Add(Socket.Name, Index);
		SocketBones.Add(*Bone);
	}

	// Levels of detail: bone maps, skin weights, triangles.
	TArray<FSkeletalMeshLODRenderData> LODData;
	// No levels at all is accepted and gives empty render data, which leaves a mesh of just
	// skeleton and sockets.
	LODData.SetNum(LODs.Num());
	for (int32 L = 0; L < LODs.Num(); ++L)
	{
		FSkeletalMeshLODRenderData& Out = LODData[L];
		for (int32 S = 0; S < LODs[L].Sections.Num(); ++S)
		{
			const FSection& Section = LODs[L].Sections[S];
			const FString Where = FString::Printf(TEXT("level of detail %d, section %d"), L, S);
			if (Section.BoneMap.Num() > 65535) return Where + TEXT(": the bone map has more than 65535 entries");
			FSkelMeshRenderSection RenderSection;
			RenderSection.MaterialIndex = Section.MaterialIndex;
			// Sections of one level share the index and vertex arrays, so each records where its
			// part starts. After a section with 4 vertices and 2 triangles, the next one has
			// BaseIndex 6 and BaseVertexIndex 4.
			RenderSection.BaseIndex = static_cast<uint32>(Out.Indices.Num());
			RenderSection.BaseVertexIndex = static_cast<uint32>(Out.Positions.Num());
			RenderSection.NumVertices = static_cast<uint32>(Section.Vertices.Num());
			TMap<FName, int32> MapSlotByBone;
			for (int32 Slot = 0; Slot < Section.BoneMap.Num(); ++Slot)
			{
				const FName Bone = Section.BoneMap[Slot];
				const int32* BoneIndex = BoneIndexByName.Find(Bone);
				if (!BoneIndex) return Where + TEXT(": the bone map names ") + Quoted(Bone) + TEXT(", which is no bone");
				if (MapSlotByBone.Contains(Bone)) return Where + TEXT(": the bone map names ") + Quoted(Bone) + TEXT(" twice");
				MapSlotByBone.Add(Bone, Slot);
				// Slot order is kept: BoneMap[Slot] holds the skeleton index of the bone that the
				// caller listed at that place.
				RenderSection.BoneMap.Add(static_cast<FBoneIndexType>(*BoneIndex));
			}
			for (int32 V = 0; V < Section.Vertices.Num(); ++V)
			{
				const FVertex& Vertex = Section.Vertices[V];
				const FString At = FString::Printf(TEXT("%s, vertex %d"), *Where, V);
				if (Vertex.Position.ContainsNaN()) return At + TEXT(": the position is not finite");
				if (Vertex.Influences.Num() == 0) return At + TEXT(": no bone moves it");
				if (Vertex.Influences.Num() > MAX_TOTAL_INFLUENCES)
					return At + FString::Printf(TEXT(": %d bones move it, more than %d"), Vertex.Influences.Num(), MAX_TOTAL_INFLUENCES);
				FSkinWeightInfo Weights;
				int32 Sum = 0;
				for (int32 J = 0; J < Vertex.Influences.Num(); ++J)
				{
					const FInfluence& Influence = Vertex.Influences[J];
					const int32* Slot = MapSlotByBone.Find(Influence.Bone);
					if (!Slot) return At + TEXT(": bone ") + Quoted(Influence.Bone) + TEXT(" is not in the section's bone map");
					// A bone listed twice is refused and its weights are not merged. The inner
					// loop stays short because the number of influences was bounded above.
					for (int32 K = 0; K < J; ++K)
						if (Vertex.Influences[K].Bone == Influence.Bone) return At + TEXT(": bone ") + Quoted(Influence.Bone) + TEXT(" is named twice");
					// Stores the slot in the section's bone map, not the skeleton index. If the
					// map lists bones 3 and 7 of the skeleton, an influence on bone 7 is stored as
					// 1, and BoneMap[1] leads back to 7.
					Weights.InfluenceBones[J] = static_cast<FBoneIndexType>(*Slot);
					Weights.InfluenceWeights[J] = Influence.Weight;
					Sum += Influence.Weight;
				}
				// Weights are whole parts of 255 and are not normalized here: 128 and 127 pass,
				// while 128 and 128 give 256 and are refused.
				if (Sum != 255) return At + FString::Printf(TEXT(": the weights add up to %d, not 255"), Sum);
				// Ends as the largest count in the section: vertices with 1, 3 and 2 influences
				// give 3.
				RenderSection.MaxBoneInfluences = FMath::Max(RenderSection.MaxBoneInfluences, Vertex.Influences.Num());
				Out.Positions.Add(Vertex.Position);
				Out.SkinWeights.Add(Weights);
			}
			if (Section.Corners.Num() % 3 != 0) return Where + TEXT(": a triangle is incomplete");
			for (int32 C = 0; C < Section.Corners.Num(); ++C)
			{
				const int32 Corner = Section.Corners[C];
				// Tested against this section's own vertices, so a triangle cannot reach into a
				// neighbouring section. C / 3 turns the corner's position into its triangle:
				// position 7 belongs to triangle 2.
				if (Corner < 0 || Corner >= Section.Vertices.Num())
					return Where + FString::Printf(TEXT(", triangle %d: corner %d is not a vertex of the section (it has %d)"), C / 3, Corner,
												   Section.Vertices.Num());
				// Turns a section-local corner into an index for the whole level: with
				// BaseVertexIndex 4, corner 2 becomes 6.
				Out.Indices.Add(RenderSection.BaseVertexIndex + static_cast<uint32>(Corner));
			}
			RenderSection.NumTriangles = static_cast<uint32>(Section.Corners.Num() / 3);
			Out.RenderSections.Add(MoveTemp(RenderSection));
		}
	}

	if (OutSkeleton)
	{
		// Names and poses are added in builder order, which is what the moved Parents and name map
		// index into.
		for (int32 Index = 0; Index < Bones.Num(); ++Index)
		{
			OutSkeleton->BoneNames.Add(Bones[Index].Name);
			OutSkeleton->RefBonePose.Add(Bones[Index].Local);
		}
		OutSkeleton->ParentIndices = MoveTemp(Parents);
		OutSkeleton->BoneIndexByName = MoveTemp(BoneIndexByName);
		for (int32 Index = 0; Index < Sockets.Num(); ++Index)
		{
			OutSkeleton->SocketNames.Add(Sockets[Index].Name);
			OutSkeleton->SocketTransforms.Add(Sockets[Index].Local);
		}
		OutSkeleton->SocketBones = MoveTemp(SocketBones);
		OutSkeleton->SocketIndexByName = MoveTemp(SocketIndexByName);
	}
	if (OutRender) OutRender->LODRenderData = MoveTemp(LODData);
	return FString();
}
