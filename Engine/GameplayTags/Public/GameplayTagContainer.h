#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"
#include "UObject/Registration.h"

class FOutputDevice;
struct FGameplayTagContainer;

DECLARE_LOG_CATEGORY_EXTERN(LogGameplayTags, Log, All)

#define GAMEPLAYTAGS_PACKAGE TEXT("/Script/GameplayTags")

// One tag of the project's tag table, by its dotted name ("Player.State.Dead").
// A tag names itself and, through its dots, its parents ("Player.State",
// "Player"). The empty tag (None) is not valid and matches nothing. Names
// compare as engine names (without regard to ASCII case).
struct FGameplayTag
{
	DECLARE_STRUCT_BODY(FGameplayTag)

	FGameplayTag() = default;

	// The tag of that name from the tag manager; an unknown name logs (when
	// bErrorIfNotFound) and gives the empty tag.
	static FGameplayTag RequestGameplayTag(FName TagName, bool bErrorIfNotFound = true);
	static const FGameplayTag EmptyTag;

	bool IsValid() const { return !TagName.IsNone(); }
	FName GetTagName() const { return TagName; }
	FString ToString() const { return TagName.ToString(); }

	// True when this tag is TagToCheck or one of its children: "A.B.C"
	// matches "A.B.C", "A.B" and "A"; "A.B" does not match "A.B.C".
	bool MatchesTag(const FGameplayTag& TagToCheck) const;
	bool MatchesTagExact(const FGameplayTag& TagToCheck) const { return TagToCheck.IsValid() && TagName == TagToCheck.TagName; }
	// MatchesTag / MatchesTagExact against any tag of the container.
	bool MatchesAny(const FGameplayTagContainer& ContainerToCheck) const;
	bool MatchesAnyExact(const FGameplayTagContainer& ContainerToCheck) const;
	// "A.B" for "A.B.C"; the empty tag for a tag without a parent.
	FGameplayTag RequestDirectParent() const;

	bool operator==(const FGameplayTag& Other) const { return TagName == Other.TagName; }
	bool operator!=(const FGameplayTag& Other) const { return TagName != Other.TagName; }

	// Text: "(TagName="A.B")", as exported; import also takes the bare or
	// quoted name. A name the tag table does not hold is refused with a warning.
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	friend class UGameplayTagsManager;
	explicit FGameplayTag(FName InTagName) : TagName(InTagName) {}

	FName TagName;
};

inline uint32 GetTypeHash(const FGameplayTag& Tag) { return GetTypeHash(Tag.GetTagName()); }

// A set of tags with the queries abilities use. Queries without "Exact"
// also match the parents of the tags held: a container holding "A.B.C" has
// "A.B". An empty argument: HasAny is false, HasAll is true.
struct FGameplayTagContainer
{
	DECLARE_STRUCT_BODY(FGameplayTagContainer)

	FGameplayTagContainer() = default;
	explicit FGameplayTagContainer(const FGameplayTag& Tag) { AddTag(Tag); }

	static const FGameplayTagContainer EmptyContainer;

	bool HasTag(const FGameplayTag& TagToCheck) const;
	bool HasTagExact(const FGameplayTag& TagToCheck) const;
	bool HasAny(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAnyExact(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAll(const FGameplayTagContainer& ContainerToCheck) const;
	bool HasAllExact(const FGameplayTagContainer& ContainerToCheck) const;

	int32 Num() const { return GameplayTags.Num(); }
	bool IsEmpty() const { return GameplayTags.Num() == 0; }
	bool IsValid() const { return GameplayTags.Num() > 0; }
	bool IsValidIndex(int32 Index) const { return GameplayTags.IsValidIndex(Index); }
	FGameplayTag GetByIndex(int32 Index) const { return IsValidIndex(Index) ? GameplayTags[Index] : FGameplayTag(); }
	FGameplayTag First() const { return GetByIndex(0); }
	const TArray<FGameplayTag>& GetGameplayTagArray() const { return GameplayTags; }

	// Adds a valid tag that is not held yet, at the end.
	void AddTag(const FGameplayTag& TagToAdd);
	void AppendTags(const FGameplayTagContainer& Other);
	// False when the tag was not held.
	bool RemoveTag(const FGameplayTag& TagToRemove);
	void RemoveTags(const FGameplayTagContainer& TagsToRemove);
	void Reset() { GameplayTags.Reset(); }

	// "A.B, C" (names joined by ", ").
	FString ToStringSimple() const;

	// Same tags, in any order.
	bool operator==(const FGameplayTagContainer& Other) const;
	bool operator!=(const FGameplayTagContainer& Other) const { return !(*this == Other); }

	const FGameplayTag* begin() const { return GameplayTags.begin(); }
	const FGameplayTag* end() const { return GameplayTags.end(); }

	// Text: "(GameplayTags=((TagName="A"),(TagName="B")))"; refused and
	// repeated tags are dropped, so the container's invariant holds.
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	// Invariant: valid tags only, each once, in the order added. (JSON and
	// saved data may break it; the queries stay correct all the same.)
	TArray<FGameplayTag> GameplayTags;
};
