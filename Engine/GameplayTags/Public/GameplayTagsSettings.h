#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Registration.h"

// One line of the tag table.
struct FGameplayTagTableRow
{
	DECLARE_STRUCT_BODY(FGameplayTagTableRow)

	FName Tag;
	FString DevComment;
};

// The project's tag table: config "GameplayTags", read from
// [/Script/GameplayTags.GameplayTagsSettings] of Config/DefaultGameplayTags.ini,
// one "+GameplayTagList=(Tag="A.B",DevComment="")" line per tag.
class UGameplayTagsSettings : public UObject
{
	DECLARE_CLASS_BODY(UGameplayTagsSettings, UObject)
public:
	UGameplayTagsSettings() = default;

	TArray<FGameplayTagTableRow> GameplayTagList;
};
