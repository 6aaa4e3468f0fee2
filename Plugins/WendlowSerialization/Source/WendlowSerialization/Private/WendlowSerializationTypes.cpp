/*
 * Registers the fields of the three save records with reflection, all under one set of flags.
 */
#include "WendlowSerializationTypes.h"

#include "WendlowSerialization.h"

namespace
{
	// Matches VisibleAnywhere with BlueprintReadOnly in the header: Edit with EditConst shows a
	// field without letting it be changed, and the Blueprint pair does the same for graphs.
	constexpr EPropertyFlags RecordField = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
}

IMPLEMENT_QLX_STRUCT(FObjectData, WENDLOW_SERIALIZATION_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Data), RecordField);
}

IMPLEMENT_QLX_STRUCT(FActorData, WENDLOW_SERIALIZATION_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Data), RecordField);
	Builder.Property(QLX_MEMBER(Transform), RecordField);
}

IMPLEMENT_QLX_STRUCT(FActorProxy, WENDLOW_SERIALIZATION_PACKAGE)
{
	Builder.Property(QLX_MEMBER(ActorClass), RecordField);
	Builder.Property(QLX_MEMBER(ActorName), RecordField);
	Builder.Property(QLX_MEMBER(ActorTransform), RecordField);
	Builder.Property(QLX_MEMBER(ActorData), RecordField);
}
