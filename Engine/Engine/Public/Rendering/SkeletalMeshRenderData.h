#pragma once

#include "ReferenceSkeleton.h"

// The most bones that may move one vertex.
constexpr int32 MAX_TOTAL_INFLUENCES = 12;

// The bones that move one vertex. Slot j names entry InfluenceBones[j] of the
// vertex's section bone map with weight InfluenceWeights[j] (of 255).
// Invariants (checked by FSkeletalMeshBuilder): the weights of a vertex add up
// to 255; a slot with a non-zero weight names an entry of the bone map; the
// slots at or beyond the section's MaxBoneInfluences have weight 0 and bone 0.
struct FSkinWeightInfo
{
	FBoneIndexType InfluenceBones[MAX_TOTAL_INFLUENCES] = {};
	uint8 InfluenceWeights[MAX_TOTAL_INFLUENCES] = {};
};

// One render section of a level of detail: a run of triangles and the run of
// vertices they use. Invariants: the sections of a level follow each other
// (each one's BaseIndex and BaseVertexIndex start where the previous one's
// end); every index of the section's 3 x NumTriangles entries from BaseIndex
// lies in [BaseVertexIndex, BaseVertexIndex + NumVertices); every BoneMap
// entry is a bone of the mesh's reference skeleton; MaxBoneInfluences is the
// number of influence slots the section's vertices use (1 to
// MAX_TOTAL_INFLUENCES, 0 for a section without vertices).
struct FSkelMeshRenderSection
{
	uint16 MaterialIndex = 0;
	uint32 BaseIndex = 0;
	uint32 NumTriangles = 0;
	uint32 BaseVertexIndex = 0;
	uint32 NumVertices = 0;
	int32 MaxBoneInfluences = 0;
	bool bDisabled = false;
	// Section-local bone index to reference-skeleton bone index.
	TArray<FBoneIndexType> BoneMap;
};

// One level of detail. Positions and SkinWeights hold one entry per vertex
// (the same count); Indices hold three vertex indices per triangle, section
// after section.
struct FSkeletalMeshLODRenderData
{
	TArray<FSkelMeshRenderSection> RenderSections;
	TArray<uint32> Indices;
	TArray<FVector> Positions;
	TArray<FSkinWeightInfo> SkinWeights;

	int32 GetNumVertices() const { return Positions.Num(); }
};

// What a skeletal mesh would draw: its levels of detail, finest first.
class FSkeletalMeshRenderData
{
public:
	TArray<FSkeletalMeshLODRenderData> LODRenderData;
};
