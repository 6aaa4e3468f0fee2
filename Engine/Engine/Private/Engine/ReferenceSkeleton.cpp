/*
 * Looks up bones and sockets by name and turns parent-relative bone transforms into component
 * space. Both lookups give INDEX_NONE for an unknown or empty name.
 */
#include "ReferenceSkeleton.h"

int32 FReferenceSkeleton::FindBoneIndex(FName BoneName) const
{
	if (BoneName.IsNone()) return INDEX_NONE;
	const int32* Found = BoneIndexByName.Find(BoneName);
	return Found ? *Found : INDEX_NONE;
}

int32 FReferenceSkeleton::FindSocketIndex(FName SocketName) const
{
	if (SocketName.IsNone()) return INDEX_NONE;
	const int32* Found = SocketIndexByName.Find(SocketName);
	return Found ? *Found : INDEX_NONE;
}

bool FReferenceSkeleton::ComposeComponentSpace(const TArray<FTransform>& Locals, TArray<FTransform>& Out) const
{
	const int32 Num = BoneNames.Num();
	// Needs exactly one transform per bone; on a mismatch Out is left untouched.
	if (Locals.Num() != Num) return false;
	Out.SetNum(Num, false);
	for (int32 Bone = 0; Bone < Num; ++Bone)
	{
		const int32 Parent = ParentIndices[Bone];
		// Parents come first, so Out[Parent] is already in component space.
		Out[Bone] = Parent == INDEX_NONE ? Locals[Bone] : Locals[Bone] * Out[Parent];
	}
	return true;
}
