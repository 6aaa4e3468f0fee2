/*
 * Keeps the table of known gameplay tags and answers whether one tag, or a set of them, matches
 * another. The manager turns config rows and native names into a flat array of nodes linked to
 * their parents. A tag carries just its name, so hierarchical questions pass from container to tag
 * to manager and end in a walk up the parent links. Exact questions compare names and need no
 * table. Text import looks names up in the same table, which the manager builds on the first call
 * to Get().
 */
#include "GameplayTagContainer.h"
#include "GameplayTagsManager.h"
#include "GameplayTagsSettings.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, GameplayTags)
DEFINE_LOG_CATEGORY(LogGameplayTags)

namespace
{
	const TCHAR* SkipBlanks(const TCHAR* Buffer)
	{
		while (*Buffer == u' ' || *Buffer == u'\t' || *Buffer == u'\r' || *Buffer == u'\n') ++Buffer;
		return Buffer;
	}

	// A quoted name (with \" and \\ escapes) or a bare one up to a delimiter
	// or blank; nullptr on an unterminated quote.
	const TCHAR* ReadNameText(const TCHAR* Buffer, FString& Out)
	{
		// Out is cleared first, so text left by an earlier call can't run into the new name.
		Out.Empty();
		if (*Buffer == u'"')
		{
			++Buffer;
			while (*Buffer && *Buffer != u'"')
			{
				// The backslash is dropped and the character after it is taken as it stands, so \"
				// adds a quote without ending the name. A backslash right before the terminator is
				// kept, which stops the cursor from stepping past the end of the text.
				if (*Buffer == u'\\' && Buffer[1]) ++Buffer;
				Out.AppendChar(*Buffer++);
			}
			if (*Buffer != u'"') return nullptr;
			return Buffer + 1;
		}
		// The delimiter isn't consumed: for "A.B,C" the result points at the comma, which the
		// caller still has to read.
		while (*Buffer && *Buffer != u',' && *Buffer != u')' && *Buffer != u' ' && *Buffer != u'\t' && *Buffer != u'\r' && *Buffer != u'\n')
			Out.AppendChar(*Buffer++);
		return Buffer;
	}
}

// --- FGameplayTag ---------------------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FGameplayTag, GAMEPLAYTAGS_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TagName), CPF_Edit | CPF_EditConst | CPF_SaveGame);
}

const FGameplayTag FGameplayTag::EmptyTag;

FGameplayTag FGameplayTag::RequestGameplayTag(FName TagName, bool bErrorIfNotFound)
{
	return UGameplayTagsManager::Get().RequestGameplayTag(TagName, bErrorIfNotFound);
}

// The test runs upwards from this tag, so it isn't symmetric: "A.B" matches "A", but "A" doesn't
// match "A.B".
bool FGameplayTag::MatchesTag(const FGameplayTag& TagToCheck) const
{
	return UGameplayTagsManager::Get().TagMatches(TagName, TagToCheck.TagName);
}

bool FGameplayTag::MatchesAny(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (MatchesTag(Tag)) return true;
	return false;
}

bool FGameplayTag::MatchesAnyExact(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (MatchesTagExact(Tag)) return true;
	return false;
}

FGameplayTag FGameplayTag::RequestDirectParent() const
{
	return UGameplayTagsManager::Get().RequestGameplayTagDirectParent(*this);
}

bool FGameplayTag::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	// Parsing moves a local cursor. Buffer advances once the text has been read, so a syntax error
	// leaves both Buffer and this tag as they were.
	const TCHAR* Cursor = SkipBlanks(Buffer);
	FName Name;
	// The struct form is parsed into a temporary and just its name is taken, so it passes the same
	// table lookup below as a plain name.
	if (*Cursor == u'(')
	{
		FGameplayTag Parsed;
		Cursor = StaticStruct()->ImportText(Cursor, &Parsed, Parent, PortFlags, ErrorText);
		if (!Cursor) return false;
		Name = Parsed.TagName;
	}
	else
	{
		FString Text;
		Cursor = ReadNameText(Cursor, Text);
		if (!Cursor) return false;
		// This matters for quoted names, since a bare name ends at its first blank.
		Text.TrimStartAndEndInline();
		if (!Text.IsEmpty() && Text != TEXT("None")) Name = FName(*Text);
	}
	Buffer = Cursor;
	// Empty text and None clear the tag and count as success, with no warning.
	if (Name.IsNone())
	{
		TagName = FName();
		return true;
	}
	// An unknown name becomes the empty tag, as a request for it does.
	if (!UGameplayTagsManager::Get().IsKnownTag(Name))
	{
		// Still a success: the text was well formed and Buffer has moved past it, so the
		// surrounding import can go on.
		UE_LOG(LogGameplayTags, Warning, TEXT("Unknown gameplay tag \"%s\" read as the empty tag"), *Name.ToString());
		TagName = FName();
		return true;
	}
	TagName = Name;
	return true;
}

// --- FGameplayTagContainer ------------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FGameplayTagContainer, GAMEPLAYTAGS_PACKAGE)
{
	Builder.Property(QLX_MEMBER(GameplayTags), CPF_BlueprintReadOnlyVisible | CPF_SaveGame);
}

const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

bool FGameplayTagContainer::HasTag(const FGameplayTag& TagToCheck) const
{
	// The empty tag is refused up front, so asking for it is false whatever the container holds.
	if (!TagToCheck.IsValid()) return false;
	for (const FGameplayTag& Tag : GameplayTags)
		if (Tag.MatchesTag(TagToCheck)) return true;
	return false;
}

bool FGameplayTagContainer::HasTagExact(const FGameplayTag& TagToCheck) const
{
	if (!TagToCheck.IsValid()) return false;
	for (const FGameplayTag& Tag : GameplayTags)
		if (Tag == TagToCheck) return true;
	return false;
}

bool FGameplayTagContainer::HasAny(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (HasTag(Tag)) return true;
	return false;
}

bool FGameplayTagContainer::HasAnyExact(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (HasTagExact(Tag)) return true;
	return false;
}

bool FGameplayTagContainer::HasAll(const FGameplayTagContainer& ContainerToCheck) const
{
	// Empty tags in the argument are skipped. HasTag is false for them, so a single one would
	// otherwise make the whole answer false.
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (Tag.IsValid() && !HasTag(Tag)) return false;
	return true;
}

bool FGameplayTagContainer::HasAllExact(const FGameplayTagContainer& ContainerToCheck) const
{
	for (const FGameplayTag& Tag : ContainerToCheck)
		if (Tag.IsValid() && !HasTagExact(Tag)) return false;
	return true;
}

void FGameplayTagContainer::AddTag(const FGameplayTag& TagToAdd)
{
	// Both halves of the container's invariant are kept here: no empty tag and no repeats. The
	// search is linear, so adding n tags costs on the order of n * n comparisons.
	if (TagToAdd.IsValid() && !HasTagExact(TagToAdd)) GameplayTags.Add(TagToAdd);
}

void FGameplayTagContainer::AppendTags(const FGameplayTagContainer& Other)
{
	for (const FGameplayTag& Tag : Other) AddTag(Tag);
}

bool FGameplayTagContainer::RemoveTag(const FGameplayTag& TagToRemove)
{
	return GameplayTags.RemoveAll([&TagToRemove](const FGameplayTag& Tag) { return Tag == TagToRemove; }) > 0;
}

void FGameplayTagContainer::RemoveTags(const FGameplayTagContainer& TagsToRemove)
{
	for (const FGameplayTag& Tag : TagsToRemove) RemoveTag(Tag);
}

FString FGameplayTagContainer::ToStringSimple() const
{
	FString Out;
	for (int32 Index = 0; Index < GameplayTags.Num(); ++Index)
	{
		if (Index > 0) Out += TEXT(", ");
		Out += GameplayTags[Index].ToString();
	}
	return Out;
}

bool FGameplayTagContainer::operator==(const FGameplayTagContainer& Other) const
{
	// Both directions are compared because loaded data may hold repeats. With [A, B] against [A,
	// A] the counts agree and the first check passes; the second fails, as B is not in [A, A].
	return Num() == Other.Num() && HasAllExact(Other) && Other.HasAllExact(*this);
}

bool FGameplayTagContainer::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	// The text goes into a temporary, so a failed parse leaves the held tags and Buffer unchanged.
	FGameplayTagContainer Parsed;
	const TCHAR* End = StaticStruct()->ImportText(Buffer, &Parsed, Parent, PortFlags, ErrorText);
	if (!End) return false;
	Buffer = End;
	Reset();
	// Adding one by one through AddTag drops empty and repeated entries, which copying the array
	// would keep.
	for (const FGameplayTag& Tag : Parsed.GameplayTags) AddTag(Tag);
	return true;
}

// --- Tag table ------------------------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FGameplayTagTableRow, GAMEPLAYTAGS_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Tag), CPF_Edit);
	Builder.Property(QLX_MEMBER(DevComment), CPF_Edit);
}

IMPLEMENT_QLX_CLASS(UGameplayTagsSettings, GAMEPLAYTAGS_PACKAGE, CLASS_Config | CLASS_DefaultConfig, TEXT("GameplayTags"))
{
	Builder.Property(QLX_MEMBER(GameplayTagList), CPF_Config | CPF_Edit);
}

IMPLEMENT_QLX_CLASS(UGameplayTagsManager, GAMEPLAYTAGS_PACKAGE, CLASS_Transient, nullptr) {}

UGameplayTagsManager& UGameplayTagsManager::Get()
{
	// The function-local static makes the manager once. Rebuild runs inside that initialiser, so
	// nothing it calls may call Get() again.
	static UGameplayTagsManager* Manager = [] {
		UGameplayTagsManager* Made = NewObject<UGameplayTagsManager>(GetTransientPackage(), FName(TEXT("GameplayTagsManager")));
		// Rooting keeps the garbage collector from destroying the object, which the static pointer
		// alone would not do.
		Made->AddToRoot();
		Made->Rebuild();
		return Made;
	}();
	return *Manager;
}

bool UGameplayTagsManager::IsValidTagName(const FString& Name, FString* OutError)
{
	auto Fail = [OutError](const TCHAR* Why) {
		if (OutError) *OutError = Why;
		return false;
	};
	if (Name.IsEmpty()) return Fail(TEXT("empty name"));
	// These three tests find an empty part at the start, at the end or in the middle, as in ".A",
	// "A." and "A..B". AddTagNode relies on this when it cuts names at their dots.
	if (Name.StartsWith(TEXT(".")) || Name.EndsWith(TEXT(".")) || Name.Contains(TEXT(".."))) return Fail(TEXT("empty part"));
	const TCHAR* Chars = *Name;
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR C = Chars[Index];
		// Control characters fall under the first comparison. Quotes, blanks, commas and
		// parentheses have a meaning in the text form, so a name without them can be read back
		// unquoted.
		if (C <= u' ' || C == u'"' || C == u'\'' || C == u',' || C == u'(' || C == u')' || C == 0x7f) return Fail(TEXT("blank, quote, comma or parenthesis"));
	}
	return true;
}

int32 UGameplayTagsManager::FindNode(FName TagName) const
{
	if (TagName.IsNone()) return INDEX_NONE;
	const int32* Found = NodeIndex.Find(TagName);
	return Found ? *Found : INDEX_NONE;
}

// Adds missing parents first by recursion and returns the index of the node, old or new. In an
// empty table "A.B.C" gives A at 0, A.B at 1 with parent 0, and A.B.C at 2 with parent 1. A name
// already present is returned as it is, so parents are shared.
int32 UGameplayTagsManager::AddTagNode(const FString& TagName)
{
	const FName Name(*TagName);
	if (const int32 Existing = FindNode(Name); Existing != INDEX_NONE) return Existing;
	int32 Dot = INDEX_NONE;
	const int32 ParentIndex = TagName.FindLastChar(u'.', Dot) ? AddTagNode(TagName.Left(Dot)) : INDEX_NONE;
	FTagNode Node;
	Node.Tag = Name;
	Node.ParentIndex = ParentIndex;
	// The index is taken after the recursion, because adding the parents has grown the array.
	const int32 Index = Nodes.Add(Node);
	NodeIndex.Add(Name, Index);
	return Index;
}

// Node indices change here. Tags handed out earlier hold names, not indices, so they stay usable
// across a rebuild.
void UGameplayTagsManager::Rebuild()
{
	Nodes.Reset();
	NodeIndex.Empty();
	const UGameplayTagsSettings* Settings = GetDefault<UGameplayTagsSettings>();
	for (const FGameplayTagTableRow& Row : Settings->GameplayTagList)
	{
		const FString Name = Row.Tag.ToString();
		FString Why;
		// None needs its own test, since its text is an ordinary word that passes IsValidTagName.
		// Why stays empty in that case, and the message below fills in a reason.
		if (Row.Tag.IsNone() || !IsValidTagName(Name, &Why))
		{
			UE_LOG(LogGameplayTags, Warning, TEXT("Tag table: \"%s\" is no tag name (%s), skipped"), *Name, Why.IsEmpty() ? TEXT("empty name") : *Why);
			continue;
		}
		AddTagNode(Name);
	}
	// Native tags live in their own list and are put back after the config rows. A name found in
	// both gets a single node.
	for (const FName& Native : NativeTags) AddTagNode(Native.ToString());
}

void UGameplayTagsManager::ReloadTagTable()
{
	UGameplayTagsSettings* Settings = GetMutableDefault<UGameplayTagsSettings>();
	// Emptied first, so no row from before the reload can linger whatever the config now holds.
	Settings->GameplayTagList.Reset();
	Settings->ReloadConfig();
	Rebuild();
}

FGameplayTag UGameplayTagsManager::AddNativeGameplayTag(FName TagName)
{
	const FString Name = TagName.ToString();
	if (TagName.IsNone() || !IsValidTagName(Name))
	{
		UE_LOG(LogGameplayTags, Warning, TEXT("\"%s\" is no tag name"), *Name);
		return FGameplayTag();
	}
	// Remembered by name, so the next Rebuild restores the tag. Parents aren't listed, as
	// AddTagNode makes them again.
	if (!NativeTags.Contains(TagName)) NativeTags.Add(TagName);
	return FGameplayTag(Nodes[AddTagNode(Name)].Tag);
}

FGameplayTag UGameplayTagsManager::RequestGameplayTag(FName TagName, bool bErrorIfNotFound) const
{
	const int32 Node = FindNode(TagName);
	if (Node != INDEX_NONE) return FGameplayTag(Nodes[Node].Tag);
	if (bErrorIfNotFound)
		UE_LOG(LogGameplayTags, Error, TEXT("Requested gameplay tag %s was not found; tags come from the tag table in config or are added as native tags"),
			   *TagName.ToString());
	return FGameplayTag();
}

FGameplayTag UGameplayTagsManager::RequestGameplayTagDirectParent(const FGameplayTag& Tag) const
{
	const int32 Node = FindNode(Tag.GetTagName());
	if (Node == INDEX_NONE || Nodes[Node].ParentIndex == INDEX_NONE) return FGameplayTag();
	return FGameplayTag(Nodes[Nodes[Node].ParentIndex].Tag);
}

FGameplayTagContainer UGameplayTagsManager::RequestGameplayTagParents(const FGameplayTag& Tag) const
{
	FGameplayTagContainer Result;
	// For "A.B.C" this gives A.B.C, A.B and A, in that order. An unknown tag gives an empty
	// container.
	for (int32 Node = FindNode(Tag.GetTagName()); Node != INDEX_NONE; Node = Nodes[Node].ParentIndex) Result.AddTag(FGameplayTag(Nodes[Node].Tag));
	return Result;
}

bool UGameplayTagsManager::TagMatches(FName Tag, FName TagToCheck) const
{
	if (Tag.IsNone() || TagToCheck.IsNone()) return false;
	// Comes before the table walk, so a tag that has left the table after a reload still matches
	// itself.
	if (Tag == TagToCheck) return true;
	// The walk ends because a parent has a lower index than its child and a top node has
	// INDEX_NONE. Its cost is the depth of the tag, not the size of the table.
	for (int32 Node = FindNode(Tag); Node != INDEX_NONE; Node = Nodes[Node].ParentIndex)
		if (Nodes[Node].Tag == TagToCheck) return true;
	return false;
}
