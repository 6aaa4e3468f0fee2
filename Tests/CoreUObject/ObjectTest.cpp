/*
 * Exercises the object system by its visible results: names and paths, class reflection, garbage
 * collection, iteration and native delegates. The lifetime tests build a small reference graph,
 * take weak pointers to the objects of interest, collect, and then ask those weak pointers who
 * survived, since a raw pointer to a freed object must not be read. Objects are kept on purpose in
 * two ways, by the root set or by an FHolder on the test's stack. Tests on the ObjectLifetime
 * fixture collect once more at teardown, so that what they drop does not reach the next test.
 */
#include "TestTypes.h"

#include <gtest/gtest.h>

namespace
{
	// Keeps the objects it holds alive across collections.
	struct FHolder final : FGCObject
	{
		TArray<UObject*> Held;
		// Reports the whole array, so a test releases its objects by emptying Held and need not
		// destroy the holder.
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObjects(Held); }
	};

	class ObjectLifetime : public ::testing::Test
	{
	protected:
		// Runs after the test body has returned, when its FHolder locals are already destroyed.
		// Rooted objects would still survive this, so each test that calls AddToRoot must also
		// call RemoveFromRoot.
		void TearDown() override { CollectGarbage(); }
	};
}

TEST(ObjectIdentity, NamesOutersAndPaths)
{
	UPackage* Package = CreatePackage(TEXT("/Game/IdentityTest"));
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(CreatePackage(TEXT("/Game/IdentityTest")), Package) << "a package is created once";

	UTestObject* Top = NewObject<UTestObject>(Package, FName(TEXT("Top")));
	UTestObject* Sub = NewObject<UTestObject>(Top, FName(TEXT("Sub")));
	UTestObject* Deep = NewObject<UTestObject>(Sub, FName(TEXT("Deep")));
	ASSERT_TRUE(Top && Sub && Deep);
	// The separator depends on the depth: a dot after the package, a colon before the first object
	// inside a top-level object, and dots again below that.
	EXPECT_EQ(Top->GetPathName(), TEXT("/Game/IdentityTest.Top"));
	EXPECT_EQ(Sub->GetPathName(), TEXT("/Game/IdentityTest.Top:Sub"));
	EXPECT_EQ(Deep->GetPathName(), TEXT("/Game/IdentityTest.Top:Sub.Deep"));
	EXPECT_EQ(Deep->GetOutermost(), Package);
	EXPECT_TRUE(Deep->IsIn(Top));
	EXPECT_EQ(Deep->GetTypedOuter<UPackage>(), Package);

	// With a null outer the text is resolved as a full path; with an outer, as in the next check,
	// it is a name directly inside that outer.
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Game/IdentityTest.Top:Sub")), Sub);
	EXPECT_EQ(FindObject<UTestObject>(Top, TEXT("Sub")), Sub);
	EXPECT_EQ(FindObject<UTestChild>(Top, TEXT("Sub")), nullptr) << "class filter";

	// A name already used in the same outer is refused; another outer is fine.
	EXPECT_EQ(NewObject<UTestObject>(Package, FName(TEXT("Top"))), nullptr);
	EXPECT_NE(NewObject<UTestObject>(Sub, FName(TEXT("Top"))), nullptr);

	// Generated names are unique and carry the class name.
	UTestObject* A = NewObject<UTestObject>(Package);
	UTestObject* B = NewObject<UTestObject>(Package);
	EXPECT_NE(A->GetFName(), B->GetFName());
	EXPECT_TRUE(A->GetName().StartsWith(TEXT("TestObject_")));

	// A rename must move the lookup entry too: the new name finds the object and the old one finds
	// nothing.
	EXPECT_TRUE(Sub->Rename(TEXT("Renamed")));
	EXPECT_EQ(FindObject<UTestObject>(Top, TEXT("Renamed")), Sub);
	EXPECT_EQ(FindObject<UTestObject>(Top, TEXT("Sub")), nullptr);
}

TEST(ObjectIdentity, ClassesCastsAndDefaults)
{
	UTestChild* Child = NewObject<UTestChild>();
	// The static type is erased to UObject*, so the casts below have to decide by the runtime
	// class: a parent class matches, an unrelated class gives null, and so does a null input.
	UObject* AsObject = Child;
	EXPECT_TRUE(Child->IsA<UTestObject>());
	EXPECT_EQ(Cast<UTestObject>(AsObject), Child);
	EXPECT_EQ(Cast<UTestConfigured>(AsObject), nullptr);
	EXPECT_EQ(Cast<UTestObject>(static_cast<UObject*>(nullptr)), nullptr);

	UClass* Class = UTestChild::StaticClass();
	EXPECT_EQ(Class->GetName(), TEXT("TestChild")) << "reflection names drop the prefix letter";
	EXPECT_EQ(Class->CppName, TEXT("UTestChild"));
	EXPECT_EQ(Class->GetSuperClass(), UTestObject::StaticClass());
	EXPECT_EQ(Class->GetClass(), UClass::StaticClass());
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/QLXTests.TestChild"));
	EXPECT_EQ(FindClassByName(TEXT("TestChild")), Class);
	EXPECT_EQ(FindClassByName(TEXT("/Script/QLXTests.TestChild")), Class);

	const UTestChild* Defaults = GetDefault<UTestChild>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Defaults->GetName(), TEXT("Default__TestChild"));
	EXPECT_EQ(Defaults->Count, 7) << "the default object runs the constructor";
	EXPECT_EQ(Defaults, Class->GetDefaultObject());
}

TEST_F(ObjectLifetime, CollectionKeepsRootedAndReferencedObjects)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestObject* ByPointer = NewObject<UTestObject>();
	UTestObject* ByArray = NewObject<UTestObject>();
	UTestObject* Chain = NewObject<UTestObject>();
	UTestObject* Orphan = NewObject<UTestObject>();
	UTestObject* Held = NewObject<UTestObject>();
	// Root leads to ByPointer and ByArray, and ByArray leads on to Chain. Held hangs on the holder
	// alone and Orphan on nothing; the local raw pointers do not count as references.
	Root->Ref = ByPointer;
	Root->Refs.Add(ByArray);
	ByArray->Ref = Chain;
	FHolder Holder;
	Holder.Held.Add(Held);

	// Taken before the collection, because afterwards the raw Orphan pointer dangles and could not
	// be used to make one.
	const TWeakObjectPtr<UTestObject> WeakOrphan(Orphan);
	const TWeakObjectPtr<UTestObject> WeakChain(Chain);
	const TWeakObjectPtr<UTestObject> WeakHeld(Held);
	CollectGarbage();

	EXPECT_TRUE(WeakChain.IsValid()) << "reached through an array element and a pointer";
	EXPECT_TRUE(WeakHeld.IsValid()) << "held by a native referencer";
	EXPECT_FALSE(WeakOrphan.IsValid()) << "unreferenced objects are freed";
	EXPECT_TRUE(WeakOrphan.IsStale());
	EXPECT_EQ(Root->Ref, ByPointer);

	// Chain is not touched here. It goes because the only path to it, through Root and ByArray, no
	// longer starts at a root.
	Root->RemoveFromRoot();
	Holder.Held.Empty();
	CollectGarbage();
	EXPECT_FALSE(WeakChain.IsValid());
	EXPECT_FALSE(WeakHeld.IsValid());
}

TEST_F(ObjectLifetime, PendingKillClearsReferencesAndWeakPointers)
{
	UTestObject* Root = NewObject<UTestObject>();
	Root->AddToRoot();
	UTestObject* Doomed = NewObject<UTestObject>();
	Root->Ref = Doomed;
	// One doomed and one surviving element, to show that the collector nulls the dead entry in
	// place and keeps the array's length and order.
	Root->Refs = {Doomed, Root};
	Root->Weak = Doomed;
	const TWeakObjectPtr<UTestObject> Weak(Doomed);

	Doomed->MarkPendingKill();
	EXPECT_FALSE(Weak.IsValid()) << "pending kill resolves to null at once";
	// Passing true also accepts an object that is pending kill.
	EXPECT_NE(Weak.Get(true), nullptr) << "until it is collected";
	EXPECT_FALSE(IsValid(Doomed));

	// Being referenced does not save a pending-kill object: Root is alive and points at it, yet it
	// is destroyed and the pointers to it are nulled.
	CollectGarbage();
	EXPECT_EQ(Root->Ref, nullptr);
	ASSERT_EQ(Root->Refs.Num(), 2);
	EXPECT_EQ(Root->Refs[0], nullptr);
	EXPECT_EQ(Root->Refs[1], Root);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_FALSE(Root->Weak.IsValid());

	// A new object in the reused slot is not the old one.
	UTestObject* Fresh = NewObject<UTestObject>();
	EXPECT_NE(Weak.Get(true), Fresh);
	Root->RemoveFromRoot();
}

TEST_F(ObjectLifetime, OuterStaysAliveWhileInnerIsReferenced)
{
	UTestObject* Outer = NewObject<UTestObject>();
	UTestObject* Inner = NewObject<UTestObject>(Outer);
	FHolder Holder;
	// Only Inner is reported, so Outer can survive solely because the collector follows an
	// object's link to its outer.
	Holder.Held.Add(Inner);
	const TWeakObjectPtr<UTestObject> WeakOuter(Outer);
	CollectGarbage();
	EXPECT_TRUE(WeakOuter.IsValid());
	EXPECT_EQ(Inner->GetOuter(), Outer);
}

// Many objects under one name (each in its own outer), as the components of
// every pawn in every client world are: collecting them must not make each
// removal walk the others of that name.
TEST_F(ObjectLifetime, ObjectsSharingANameAreFreedWithoutVisitingEachOther)
{
	constexpr int32 Count = 20000;
	const FName Shared(TEXT("SharedByMany"));
	FHolder Holder;
	TArray<TWeakObjectPtr<UTestObject>> Inners;
	for (int32 i = 0; i < Count; ++i)
	{
		// Each object gets a fresh unnamed outer, because a second use of the name in one outer
		// would be refused. That outer is referenced by nothing but its inner.
		UTestObject* Inner = NewObject<UTestObject>(NewObject<UTestObject>(), Shared);
		Inners.Add(Inner);
		if (i % 3 == 1) Holder.Held.Add(Inner);  // frees the first and last of the chain and runs between
	}
	// 6667 of the 20000 inners are kept; the other 13333 are freed by the collection below.
	const int32 Kept = Holder.Held.Num();

	const uint64 ProbesBefore = GetNumObjectNameIndexProbes();
	CollectGarbage();
	// If each removal walked the others of the name, thousands of probes could go to a single
	// object; the limit of 20000 is for the whole collection.
	EXPECT_LE(GetNumObjectNameIndexProbes() - ProbesBefore, static_cast<uint64>(Count)) << "freeing is linear in the objects freed";

	int32 Alive = 0;
	for (int32 i = 0; i < Count; ++i)
	{
		EXPECT_EQ(Inners[i].IsValid(), i % 3 == 1) << i;
		Alive += Inners[i].IsValid();
	}
	EXPECT_EQ(Alive, Kept);

	// The chain of the name still holds exactly the survivors, in any order of removal.
	UTestObject* First = FindObjectFast<UTestObject>(ANY_PACKAGE, Shared);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetFName(), Shared);
	// Index 4 is among the kept objects, as 4 % 3 is 1. The rename must unlink it from the shared
	// chain while thousands of other entries remain there.
	UTestObject* Renamed = Inners[4].Get();
	ASSERT_NE(Renamed, nullptr);
	EXPECT_TRUE(Renamed->Rename(TEXT("NoLongerShared")));
	EXPECT_EQ(FindObjectFast<UTestObject>(ANY_PACKAGE, FName(TEXT("NoLongerShared"))), Renamed);
	// Releases every survivor except the renamed one, so the next collection has to empty the
	// shared name and leave the new name's entry alone.
	Holder.Held.RemoveAll([&](UObject* Held) { return Held != Renamed; });
	CollectGarbage();
	EXPECT_EQ(FindObjectFast<UTestObject>(ANY_PACKAGE, Shared), nullptr) << "every entry of the name is gone";
	EXPECT_EQ(FindObjectFast<UTestObject>(ANY_PACKAGE, FName(TEXT("NoLongerShared"))), Renamed);
	Holder.Held.Empty();
	CollectGarbage();
	EXPECT_EQ(FindObjectFast<UTestObject>(ANY_PACKAGE, FName(TEXT("NoLongerShared"))), nullptr);
}

TEST(ObjectIteration, IteratesLiveObjectsOfAClass)
{
	UPackage* Package = CreatePackage(TEXT("/Game/IterationTest"));
	// Nothing references these objects. They last to the final check because the test runs no
	// collection.
	UTestChild* Child = NewObject<UTestChild>(Package);
	UTestObject* Parent = NewObject<UTestObject>(Package);
	UTestChild* Dead = NewObject<UTestChild>(Package);
	Dead->MarkPendingKill();
	int32 Children = 0;
	bool bSawParent = false;
	for (TObjectIterator<UTestChild> It; It; ++It)
	{
		EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
		EXPECT_NE(*It, Dead);
		// Counts matches with this one object, so children left over from other tests do not
		// disturb the result, while a double visit would.
		Children += *It == Child;
	}
	for (TObjectIterator<UTestObject> It; It; ++It) bSawParent |= *It == Parent;
	EXPECT_EQ(Children, 1);
	EXPECT_TRUE(bSawParent);
	TArray<UObject*> Inside;
	GetObjectsWithOuter(Package, Inside);
	EXPECT_TRUE(Inside.Contains(Child) && Inside.Contains(Parent));
}

DECLARE_DELEGATE_OneParam(FTestNativeDelegate, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FTestNativeEvent, int32);

TEST_F(ObjectLifetime, NativeDelegatesSkipDestroyedObjects)
{
	UTestObject* Target = NewObject<UTestObject>();
	FTestNativeDelegate Single;
	Single.BindUObject(Target, &UTestObject::Bump2);
	FTestNativeEvent Event;
	Event.AddUObject(Target, &UTestObject::Bump2);
	// The lambda uses a captured raw pointer, which works because the binding is tied to Target
	// and is skipped once Target is no longer valid.
	Event.AddWeakLambda(Target, [Target](int32 By) { Target->Count += 100 * By; });
	EXPECT_TRUE(Single.ExecuteIfBound(2));
	Event.Broadcast(1);
	// 2 from the single delegate, 1 from the bound method and 100 from the lambda.
	EXPECT_EQ(Target->Count, 2 + 1 + 100);

	Target->MarkPendingKill();
	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(Single.ExecuteIfBound(5));
	Event.Broadcast(5);
	// Target is only marked, not yet collected, so its memory can still be read. A call to the
	// bound method would have added 5, and one to the lambda 500.
	EXPECT_EQ(Target->Count, 103) << "a pending-kill target is skipped";
}
