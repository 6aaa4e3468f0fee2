#include "FileSDKTypes.h"

#include "FileSDK.h"

IMPLEMENT_QLX_ENUM(EFileSDKFileType, FILESDK_PACKAGE)
{
	QLX_ENUM_VALUE(File);
	QLX_ENUM_VALUE(Directory);
}

IMPLEMENT_QLX_ENUM(EFileSDKEncodingOptions, FILESDK_PACKAGE)
{
	QLX_ENUM_VALUE(AutoDetect);
	QLX_ENUM_VALUE(ForceAnsi);
	QLX_ENUM_VALUE(ForceUnicode);
	QLX_ENUM_VALUE(ForceUTF8);
	QLX_ENUM_VALUE(ForceUTF8WithoutBOM);
}

IMPLEMENT_QLX_ENUM(EFileSDKFileAnchor, FILESDK_PACKAGE)
{
	QLX_ENUM_VALUE(Beginning);
	QLX_ENUM_VALUE(Current);
	QLX_ENUM_VALUE(End);
}

IMPLEMENT_QLX_STRUCT(FFileSDKFileInfo, FILESDK_PACKAGE)
{
	constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(QLX_MEMBER(AbsolutePath), ReadOnly);
	Builder.Property(QLX_MEMBER(Filename), ReadOnly);
	Builder.Property(QLX_MEMBER(CreationTime), ReadOnly);
	Builder.Property(QLX_MEMBER(AccessTime), ReadOnly);
	Builder.Property(QLX_MEMBER(ModificationTime), ReadOnly);
	Builder.Property(QLX_MEMBER(FileSize), ReadOnly);
	Builder.Property(QLX_MEMBER(bIsDirectory), ReadOnly);
	Builder.Property(QLX_MEMBER(bIsReadOnly), ReadOnly);
	Builder.Property(QLX_MEMBER(bIsValid), ReadOnly);
}

IMPLEMENT_QLX_STRUCT(FFileSDKDelegatePreInfo, FILESDK_PACKAGE)
{
	Builder.Property(QLX_MEMBER(KilobytesWrittenBefore));
	Builder.Property(QLX_MEMBER(TotalKilobytesOverride));
}

IMPLEMENT_QLX_DELEGATE(FFileSDKCopyDelegate, FILESDK_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FFileSDKOnCopyCompleted, FILESDK_PACKAGE)
