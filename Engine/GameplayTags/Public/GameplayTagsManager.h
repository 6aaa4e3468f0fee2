#pragma once

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Registration.h"

// Holds the tags that exist: those of the tag table in config (read on first
// use) and native tags added by code. Game thread only.
class UGameplayTagsManager : public UObject
{
	DECLARE_CLASS_BODY(UGameplayTagsManager, UObject)
public:
	UGameplayTagsManager() = default;

	// The manager, made and filled from the tag table on first use.
	static UGameplayTagsManager& Get();

	// The tag of that name; an unknown name logs an error (when
	// bErrorIfNotFound) and gives the empty tag.
	FGameplayTag RequestGameplayTag(FName TagName, bool bErrorIfNotFound = true) const;
	bool IsKnownTag(FName TagName) const { return FindNode(TagName) != INDEX_NONE; }
	FGameplayTag RequestGameplayTagDirectParent(const FGameplayTag& Tag) const;
	// Tag and every parent, the tag first.
	FGameplayTagContainer RequestGameplayTagParents(const FGameplayTag& Tag) const;
	// Whether Tag is TagToCheck or one of its children (see FGameplayTag::MatchesTag).
	bool TagMatches(FName Tag, FName TagToCheck) const;

	// Adds a tag (and its parents) from code; the empty tag when the name is
	// not a tag name (empty part, blank, quote, comma or parenthesis).
	FGameplayTag AddNativeGameplayTag(FName TagName);
	// Forgets every tag and reads the tag table of the current project again
	// (native tags are kept).
	void ReloadTagTable();
	int32 GetNumTags() const { return Nodes.Num(); }

	static bool IsValidTagName(const FString& Name, FString* OutError = nullptr);

private:
	struct FTagNode
	{
		FName Tag;
		// Index of the parent tag in Nodes, or INDEX_NONE at the top.
		int32 ParentIndex = INDEX_NONE;
	};

	int32 FindNode(FName TagName) const;
	int32 AddTagNode(const FString& TagName);
	void Rebuild();

	// Invariant: a parent stands before its children; NodeIndex maps each
	// node's tag to its index.
	TArray<FTagNode> Nodes;
	TMap<FName, int32> NodeIndex;
	TArray<FName> NativeTags;
};
