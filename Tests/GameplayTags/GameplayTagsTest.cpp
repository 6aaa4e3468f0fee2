/*
 * Tests gameplay tags from single matching up to containers, config loading and property text.
 * Tags come from two sources: the project's tag table supplies Player.State names, and the fixture
 * adds Test names from code before each test. The tag manager and the config cache are shared by
 * the whole process, so a test that points them at a temporary project has to reload them before
 * it ends, or later tests would see the wrong tags. Log captures check that bad names are reported
 * and that good ones stay quiet.
 */
#include "GameplayTagContainer.h"
#include "GameplayTagsManager.h"
#include "GameplayTagsSettings.h"
#include "TempProjectDir.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

// Requests its tags in its constructor (as ability classes do) and reads
// others from config.
class UTagHolder : public UObject
{
	DECLARE_CLASS_BODY(UTagHolder, UObject)
public:
	UTagHolder()
	{
		// These names must be in the project's table by the time the class default object is
		// constructed; an unknown name would yield the empty tag.
		BuiltIn.AddTag(FGameplayTag::RequestGameplayTag(FName(TEXT("Player.State.Dead"))));
		BuiltIn.AddTag(FGameplayTag::RequestGameplayTag(FName(TEXT("Player.State.Stunned"))));
	}
	FGameplayTagContainer BuiltIn;
	FGameplayTagContainer BlockedTags;
	FGameplayTag SingleTag;
};

IMPLEMENT_QLX_CLASS(UTagHolder, TEXT("/Script/GameplayTagsTests"), CLASS_Config, TEXT("Game"))
{
	// BuiltIn has no config flag, so LoadConfig leaves the constructor's tags alone and fills only
	// the two properties below.
	Builder.Property(QLX_MEMBER(BuiltIn));
	Builder.Property(QLX_MEMBER(BlockedTags), CPF_Config);
	Builder.Property(QLX_MEMBER(SingleTag), CPF_Config);
}

namespace
{
	// Tags every test may use, added from code.
	void AddTestTags()
	{
		// Runs before each test, so the same names are added repeatedly and must remain single
		// tags. Test.WeaponRack is there to show that a shared text prefix does not make a parent.
		UGameplayTagsManager& Manager = UGameplayTagsManager::Get();
		Manager.AddNativeGameplayTag(FName(TEXT("Test.Weapon.Rifle")));
		Manager.AddNativeGameplayTag(FName(TEXT("Test.Weapon.Pistol")));
		Manager.AddNativeGameplayTag(FName(TEXT("Test.Armor")));
		Manager.AddNativeGameplayTag(FName(TEXT("Test.WeaponRack")));
	}

	// Requesting an unknown name logs an error, so a test that counts log lines should use only
	// known names here.
	FGameplayTag Tag(const TCHAR* Name) { return FGameplayTag::RequestGameplayTag(FName(Name)); }

	FGameplayTagContainer Tags(std::initializer_list<const TCHAR*> Names)
	{
		FGameplayTagContainer Result;
		for (const TCHAR* Name : Names) Result.AddTag(Tag(Name));
		return Result;
	}

	class GameplayTags : public ::testing::Test
	{
	protected:
		void SetUp() override { AddTestTags(); }
	};
}

// The project's tag table holds the tags abilities are blocked by.
TEST_F(GameplayTags, ProjectTableHoldsThePlayerStateTags)
{
	for (const TCHAR* Name : {TEXT("Player.State.Dead"), TEXT("Player.State.Stunned")})
	{
		const FGameplayTag Found = FGameplayTag::RequestGameplayTag(FName(Name));
		EXPECT_TRUE(Found.IsValid()) << FString(Name).ToUtf8();
		EXPECT_EQ(Found.ToString(), FString(Name));
	}
	// Parents exist implicitly.
	EXPECT_TRUE(Tag(TEXT("Player.State")).IsValid());
	EXPECT_EQ(Tag(TEXT("Player.State.Dead")).RequestDirectParent(), Tag(TEXT("Player.State")));
	// A tag without a dot has no parent, and the result is the empty tag rather than an error.
	EXPECT_FALSE(Tag(TEXT("Player")).RequestDirectParent().IsValid());
}

TEST_F(GameplayTags, UnknownTagLogsAndGivesTheEmptyTag)
{
	// The capture has to exist before the request, since it collects only what is logged during
	// its lifetime.
	FOutputDeviceCapture Capture;
	const FGameplayTag Missing = FGameplayTag::RequestGameplayTag(FName(TEXT("Player.State.Flying")));
	EXPECT_FALSE(Missing.IsValid());
	EXPECT_EQ(Missing, FGameplayTag::EmptyTag);
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogGameplayTags")), TEXT("Player.State.Flying was not found")));
	EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1);

	Capture.Clear();
	// The second argument turns off the error for a missing tag; the result is still the empty
	// tag.
	EXPECT_FALSE(FGameplayTag::RequestGameplayTag(FName(TEXT("No.Such")), false).IsValid());
	EXPECT_EQ(Capture.Num(), 0) << "a quiet request does not log";
	// A name is a part of a tag only at a dot: "Test.Weapon" is no parent of "Test.WeaponRack".
	EXPECT_FALSE(Tag(TEXT("Test.WeaponRack")).MatchesTag(Tag(TEXT("Test.Weapon"))));
}

TEST_F(GameplayTags, TagMatchingTable)
{
	struct FCase
	{
		const TCHAR* TagName;
		const TCHAR* Check;
		// bMatches accepts the checked tag or one of its parents, while bExact needs the same tag.
		// The relation runs one way: Test.Weapon.Rifle matches Test.Weapon, but Test.Weapon does
		// not match Test.Weapon.Rifle.
		bool bMatches;
		bool bExact;
	};
	const FCase Cases[] = {
		{TEXT("Test.Weapon.Rifle"), TEXT("Test.Weapon.Rifle"), true, true},
		{TEXT("Test.Weapon.Rifle"), TEXT("Test.Weapon"), true, false},
		{TEXT("Test.Weapon.Rifle"), TEXT("Test"), true, false},
		{TEXT("Test.Weapon"), TEXT("Test.Weapon.Rifle"), false, false},
		{TEXT("Test.Weapon.Rifle"), TEXT("Test.Weapon.Pistol"), false, false},
		{TEXT("Test.Armor"), TEXT("Test.Weapon"), false, false},
		{TEXT("test.weapon.rifle"), TEXT("Test.Weapon"), true, false},  // names ignore ASCII case
		{TEXT("Test.Weapon.Rifle"), nullptr, false, false},             // the empty tag matches nothing
		{nullptr, TEXT("Test"), false, false},
		{nullptr, nullptr, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// A null name stands for the empty tag and is built directly, since requesting it by name
		// would go through the lookup.
		const FGameplayTag A = Case.TagName ? Tag(Case.TagName) : FGameplayTag();
		const FGameplayTag B = Case.Check ? Tag(Case.Check) : FGameplayTag();
		const FString Label = FString::Printf(TEXT("%s vs %s"), Case.TagName ? Case.TagName : TEXT("None"), Case.Check ? Case.Check : TEXT("None"));
		EXPECT_EQ(A.MatchesTag(B), Case.bMatches) << Label.ToUtf8();
		EXPECT_EQ(A.MatchesTagExact(B), Case.bExact) << Label.ToUtf8();
	}
}

TEST_F(GameplayTags, ContainerQueryTable)
{
	const FGameplayTagContainer Held = Tags({TEXT("Test.Weapon.Rifle"), TEXT("Test.Armor")});
	struct FCase
	{
		std::initializer_list<const TCHAR*> Query;
		bool bAny, bAnyExact, bAll, bAllExact;
	};
	// Held tags count with their parents unless the check is exact. For Test.Weapon with
	// Test.Armor, Rifle supplies Test.Weapon as a parent, so all are held; Armor alone satisfies
	// the exact any, and the exact all fails because Test.Weapon itself was not added.
	const FCase Cases[] = {
		{{TEXT("Test.Weapon.Rifle")}, true, true, true, true},
		{{TEXT("Test.Weapon")}, true, false, true, false},
		{{TEXT("Test.Weapon"), TEXT("Test.Armor")}, true, true, true, false},
		{{TEXT("Test.Weapon.Pistol"), TEXT("Test.Armor")}, true, true, false, false},
		{{TEXT("Test.Weapon.Pistol")}, false, false, false, false},
		{{}, false, false, true, true},  // empty query: none of it is held, all of it is
	};
	for (const FCase& Case : Cases)
	{
		const FGameplayTagContainer Query = Tags(Case.Query);
		const std::string Label = Query.ToStringSimple().ToUtf8();
		EXPECT_EQ(Held.HasAny(Query), Case.bAny) << Label;
		EXPECT_EQ(Held.HasAnyExact(Query), Case.bAnyExact) << Label;
		EXPECT_EQ(Held.HasAll(Query), Case.bAll) << Label;
		EXPECT_EQ(Held.HasAllExact(Query), Case.bAllExact) << Label;
	}
	EXPECT_TRUE(Held.HasTag(Tag(TEXT("Test"))));
	EXPECT_FALSE(Held.HasTagExact(Tag(TEXT("Test"))));
	// The empty tag is never held, in contrast to an empty container, for which HasAll is true.
	EXPECT_FALSE(Held.HasTag(FGameplayTag()));
	// Here the single tag is the one widened to its parents: Rifle matches through Test.Weapon,
	// which the exact form below refuses.
	EXPECT_TRUE(Tag(TEXT("Test.Weapon.Rifle")).MatchesAny(Tags({TEXT("Test.Armor"), TEXT("Test.Weapon")})));
	EXPECT_FALSE(Tag(TEXT("Test.Weapon.Rifle")).MatchesAnyExact(Tags({TEXT("Test.Armor"), TEXT("Test.Weapon")})));

	// Adding keeps each valid tag once; removing reports whether it was held.
	FGameplayTagContainer Edited = Held;
	Edited.AddTag(Tag(TEXT("Test.Armor")));
	Edited.AddTag(FGameplayTag());
	// Adding a tag already held and adding the empty tag both change nothing, so the count stays
	// at the original two.
	EXPECT_EQ(Edited.Num(), 2);
	EXPECT_TRUE(Edited.RemoveTag(Tag(TEXT("Test.Armor"))));
	EXPECT_FALSE(Edited.RemoveTag(Tag(TEXT("Test.Armor"))));
	EXPECT_EQ(Edited, Tags({TEXT("Test.Weapon.Rifle")}));
	// Held still has both tags, so editing the copy did not reach the original.
	EXPECT_EQ(Held, Tags({TEXT("Test.Armor"), TEXT("Test.Weapon.Rifle")})) << "order does not matter";
}

// The table is read from Config/DefaultGameplayTags.ini; names that are no
// tag names are skipped with a warning.
TEST_F(GameplayTags, TableIsReadFromTheProjectConfig)
{
	{
		// The inner scope limits the temporary project's lifetime, so that the reloads after it
		// read the real project's config again.
		FTempProjectDir Project;
		Project.WriteFile(TEXT("Config/DefaultGameplayTags.ini"),
						  "[/Script/GameplayTags.GameplayTagsSettings]\n"
						  "+GameplayTagList=(Tag=\"Cfg.Status.Burning\",DevComment=\"on fire\")\n"
						  "+GameplayTagList=(Tag=\"Cfg.Status.Frozen\",DevComment=\"\")\n"
						  "+GameplayTagList=(Tag=\"Cfg..Broken\",DevComment=\"\")\n"
						  "+GameplayTagList=(Tag=\"Cfg.Has Blank\",DevComment=\"\")\n");
		// The order matters: the file is written first, then the config cache rereads it, and only
		// then does the manager rebuild its table from the cache. The capture opens before that
		// rebuild because the warnings are logged during it.
		GConfig->Reload(TEXT("GameplayTags"));
		FOutputDeviceCapture Capture;
		UGameplayTagsManager::Get().ReloadTagTable();

		UGameplayTagsManager& Manager = UGameplayTagsManager::Get();
		EXPECT_TRUE(Manager.IsKnownTag(FName(TEXT("Cfg.Status.Burning"))));
		EXPECT_TRUE(Manager.IsKnownTag(FName(TEXT("Cfg.Status.Frozen"))));
		// Cfg.Status is not listed in the file; it exists because its children do.
		EXPECT_TRUE(Manager.IsKnownTag(FName(TEXT("Cfg.Status"))));
		// An empty part between dots and a blank both make a name invalid, and the valid entries
		// around it still load.
		EXPECT_FALSE(Manager.IsKnownTag(FName(TEXT("Cfg..Broken"))));
		EXPECT_FALSE(Manager.IsKnownTag(FName(TEXT("Cfg.Has Blank"))));
		EXPECT_TRUE(Capture.Contains(TEXT("\"Cfg..Broken\" is no tag name")));
		EXPECT_TRUE(Capture.Contains(TEXT("\"Cfg.Has Blank\" is no tag name")));
		EXPECT_FALSE(Manager.IsKnownTag(FName(TEXT("Player.State.Dead")))) << "another project's table";
		EXPECT_TRUE(Manager.IsKnownTag(FName(TEXT("Test.Armor")))) << "native tags stay";
		EXPECT_TRUE(Tag(TEXT("Cfg.Status.Frozen")).MatchesTag(Tag(TEXT("Cfg"))));
	}
	// Later tests rely on the project's own table, so config and table are both reloaded and the
	// two checks below confirm that the temporary tags are gone.
	GConfig->Reload(TEXT("GameplayTags"));
	UGameplayTagsManager::Get().ReloadTagTable();
	EXPECT_TRUE(UGameplayTagsManager::Get().IsKnownTag(FName(TEXT("Player.State.Dead"))));
	EXPECT_FALSE(UGameplayTagsManager::Get().IsKnownTag(FName(TEXT("Cfg.Status"))));
}

// Property text: the struct form on export; bare, quoted and struct forms on
// import; an unknown name reads as the empty tag.
TEST_F(GameplayTags, TagAndContainerPropertyText)
{
	UScriptStruct* Struct = FGameplayTagContainer::StaticStruct();
	FProperty* ArrayProperty = Struct->FindPropertyByName(FName(TEXT("GameplayTags")));
	ASSERT_NE(ArrayProperty, nullptr);
	// The element property of the container's array is used to read and write a lone tag. The cast
	// is unchecked and relies on GameplayTags being an array property.
	FProperty* TagProperty = static_cast<FArrayProperty*>(ArrayProperty)->Inner;

	FGameplayTag Value = Tag(TEXT("Test.Armor"));
	FString Text;
	TagProperty->ExportTextItem(Text, &Value, nullptr, nullptr, PPF_None);
	EXPECT_EQ(Text, TEXT("(TagName=\"Test.Armor\")"));

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;  // nullptr: the empty tag
		bool bWarns;
	};
	const FCase Cases[] = {
		{TEXT("(TagName=\"Test.Weapon.Rifle\")"), TEXT("Test.Weapon.Rifle"), false},
		{TEXT("Test.Weapon.Rifle"), TEXT("Test.Weapon.Rifle"), false},
		{TEXT("\"Test.Weapon\""), TEXT("Test.Weapon"), false},
		{TEXT("None"), nullptr, false},
		{TEXT("Test.Weapon.Laser"), nullptr, true},
		{TEXT("(TagName=\"Test.Weapon.Laser\")"), nullptr, true},
	};
	for (const FCase& Case : Cases)
	{
		FOutputDeviceCapture Capture;
		// Starting from a valid tag shows that "None" and unknown names overwrite the old value
		// with the empty tag instead of leaving it in place.
		FGameplayTag Read = Tag(TEXT("Test.Armor"));
		const TCHAR* End = TagProperty->ImportText(Case.Text, &Read, PPF_None, nullptr);
		ASSERT_NE(End, nullptr) << FString(Case.Text).ToUtf8();
		// The returned pointer marks where reading stopped; a terminator there means that the
		// whole text was consumed.
		EXPECT_EQ(*End, 0) << FString(Case.Text).ToUtf8();
		EXPECT_EQ(Read, Case.Expected ? Tag(Case.Expected) : FGameplayTag()) << FString(Case.Text).ToUtf8();
		// "None" is a legitimate way to write the empty tag and gives no warning, while an unknown
		// name gives the same value with one.
		EXPECT_EQ(Capture.Contains(TEXT("Unknown gameplay tag")), Case.bWarns) << FString(Case.Text).ToUtf8();
	}
	FGameplayTag Untouched = Tag(TEXT("Test.Armor"));
	EXPECT_EQ(TagProperty->ImportText(TEXT("\"Test.Armor"), &Untouched, PPF_None, nullptr), nullptr) << "unterminated quote";

	// A container round-trips; on import repeated and unknown tags are dropped.
	const FGameplayTagContainer Held = Tags({TEXT("Test.Weapon.Rifle"), TEXT("Test.Armor")});
	// The property is built by hand at offset 0, so a container's own address can be passed as the
	// value address.
	FStructProperty ContainerProperty(FName(TEXT("Tags")), 0, CPF_None, Struct, sizeof(FGameplayTagContainer), alignof(FGameplayTagContainer));
	FString ContainerText;
	ContainerProperty.ExportTextItem(ContainerText, &Held, nullptr, nullptr, PPF_None);
	EXPECT_EQ(ContainerText, TEXT("(GameplayTags=((TagName=\"Test.Weapon.Rifle\"),(TagName=\"Test.Armor\")))"));
	FGameplayTagContainer Read;
	ASSERT_NE(ContainerProperty.ImportText(*ContainerText, &Read, PPF_None, nullptr), nullptr);
	EXPECT_EQ(Read, Held);

	FOutputDeviceCapture Capture;
	ASSERT_NE(ContainerProperty.ImportText(TEXT("(GameplayTags=(Test.Armor,\"Test.Armor\",Test.Nope,(TagName=\"Test.Weapon\")))"), &Read, PPF_None, nullptr),
			  nullptr);
	// Four entries leave two tags: the quoted Test.Armor repeats the bare one and Test.Nope is
	// unknown. Read held Test.Weapon.Rifle from the import before, so its absence shows that
	// importing replaces the contents. The arrays are compared in order, unlike containers.
	EXPECT_EQ(Read.GetGameplayTagArray(), (TArray<FGameplayTag>{Tag(TEXT("Test.Armor")), Tag(TEXT("Test.Weapon"))}));
	EXPECT_TRUE(Capture.Contains(TEXT("Unknown gameplay tag \"Test.Nope\"")));
}

// Tags requested by a constructor (the class default object is made while
// reflection starts up) and tag properties read from config.
TEST_F(GameplayTags, ConstructorRequestsAndConfigPropertiesGetTheirTags)
{
	const UTagHolder* Defaults = GetDefault<UTagHolder>();
	EXPECT_EQ(Defaults->BuiltIn.GetGameplayTagArray(), (TArray<FGameplayTag>{Tag(TEXT("Player.State.Dead")), Tag(TEXT("Player.State.Stunned"))}));

	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultGame.ini"),
					  "[/Script/GameplayTagsTests.TagHolder]\n"
					  "SingleTag=Player.State.Stunned\n"
					  "BlockedTags=(GameplayTags=((TagName=\"Test.Armor\"),(TagName=\"Nope.Tag\"),(TagName=\"Test.Armor\")))\n");
	// Only the game config is reloaded. The tag table still comes from the real project, which
	// keeps Player.State.Stunned known.
	GConfig->Reload(GGameIni);
	FOutputDeviceCapture Capture;
	UTagHolder* Holder = NewObject<UTagHolder>();
	// The class default object was made before this file existed, so the new values have to be
	// loaded into the object explicitly.
	Holder->LoadConfig();
	EXPECT_EQ(Holder->SingleTag, Tag(TEXT("Player.State.Stunned")));
	// Three entries become one: Nope.Tag is unknown and the second Test.Armor is a repeat.
	EXPECT_EQ(Holder->BlockedTags.GetGameplayTagArray(), (TArray<FGameplayTag>{Tag(TEXT("Test.Armor"))}));
	EXPECT_TRUE(Capture.Contains(TEXT("Unknown gameplay tag \"Nope.Tag\"")));
	// The temporary project is still in place here, so its file is emptied before the reload to
	// keep these values out of the config that later tests see.
	Project.WriteFile(TEXT("Config/DefaultGame.ini"), "");
	GConfig->Reload(GGameIni);
}
