/*
 * Streams vectors, rotators, quaternions and transforms through an archive one component at a
 * time; the order of members here is the stored layout, so changing it would make data saved
 * earlier load into the wrong components.
 */
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Serialization/Archive.h"

FArchive& operator<<(FArchive& Ar, FVector& Value) { return Ar << Value.X << Value.Y << Value.Z; }

FArchive& operator<<(FArchive& Ar, FVector2D& Value) { return Ar << Value.X << Value.Y; }

FArchive& operator<<(FArchive& Ar, FRotator& Value) { return Ar << Value.Pitch << Value.Yaw << Value.Roll; }

FArchive& operator<<(FArchive& Ar, FQuat& Value) { return Ar << Value.X << Value.Y << Value.Z << Value.W; }

// Rotation, translation, scale: 40 bytes.
FArchive& operator<<(FArchive& Ar, FTransform& Value)
{
	Ar << Value.Rotation;
	Ar << Value.Translation;
	return Ar << Value.Scale3D;
}
