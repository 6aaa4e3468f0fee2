#include "FileSDKTypes.h"

#include "FileSDK.h"

IMPLEMENT_QLX_ENUM(EFileSDKFileType, FILESDK_PACKAGE)
{
	Builder.Value(TEXT("File"), EFileSDKFileType::File);
	Builder.Value(TEXT("Directory"), EFileSDKFileType::Directory);
}

IMPLEMENT_QLX_ENUM(EFileSDKEncodingOptions, FILESDK_PACKAGE)
{
	Builder.Value(TEXT("AutoDetect"), EFileSDKEncodingOptions::AutoDetect);
	Builder.Value(TEXT("ForceAnsi"), EFileSDKEncodingOptions::ForceAnsi);
	Builder.Value(TEXT("ForceUnicode"), EFileSDKEncodingOptions::ForceUnicode);
	Builder.Value(TEXT("ForceUTF8"), EFileSDKEncodingOptions::ForceUTF8);
	Builder.Value(TEXT("ForceUTF8WithoutBOM"), EFileSDKEncodingOptions::ForceUTF8WithoutBOM);
}

IMPLEMENT_QLX_ENUM(EFileSDKFileAnchor, FILESDK_PACKAGE)
{
	Builder.Value(TEXT("Beginning"), EFileSDKFileAnchor::Beginning);
	Builder.Value(TEXT("Current"), EFileSDKFileAnchor::Current);
	Builder.Value(TEXT("End"), EFileSDKFileAnchor::End);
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
