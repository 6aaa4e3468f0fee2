/*
 * Implements the reflection types and their registration. The Create functions make a type object
 * at once but only queue its build step, and RunPendingRegistrations later runs the queue, supers
 * first. Queries such as GetProperties, FindFunctionByName and GetDefaultObject drain the queue
 * before they answer, so callers need not order registrations themselves. On top of the property
 * lists, UStruct handles text, binary and reference walks, UScriptStruct adds whole-value
 * operations, UFunction derives its parameter layout, and UClass creates default objects on
 * demand.
 */
#include "ObjectSystem.h"
#include "PropertyText.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
	struct FPendingBuild
	{
		UStruct* Target;
		QLX::Private::FDeferredBuild Build;
	};

	// Work waiting for RunPendingRegistrations. The mutex is recursive because builders and
	// getters run while it is held, and may enqueue more work or query types on the same thread.
	struct FRegistrationQueue
	{
		std::recursive_mutex Mutex;
		std::vector<FPendingBuild> Builds;
		std::vector<UFunction* (*)()> Signatures;
		// Nonzero while work is queued or running. It is set back to 0 at the end of a drain, not
		// counted down, so only the test against zero means anything.
		std::atomic<int32> Pending{0};
		// Guarded by Mutex; marks a drain in progress so that nested calls return at once.
		bool bRunning = false;
	};

	FRegistrationQueue& Queue()
	{
		// Created on first use, so registrations from static initializers work in whatever order
		// they run. It is not deleted, which keeps it usable during shutdown.
		static FRegistrationQueue* Instance = new FRegistrationQueue;
		return *Instance;
	}

	// "QLXGameModeBaseEx" from "AQLXGameModeBaseEx"; enums keep their "E".
	FString ReflectionNameOf(const TCHAR* CppName)
	{
		FString Name(CppName);
		// The second letter must be upper case too: "AActor" becomes "Actor", but "Actor" keeps
		// its A.
		if (Name.Len() > 1 && (Name[0] == u'U' || Name[0] == u'A' || Name[0] == u'F' || Name[0] == u'I') && FChar::IsUpper(Name[1]))
			return Name.Mid(1);
		return Name;
	}
}

namespace QLX::ObjectSystem
{
	// Entry has already been taken out of Remaining and is passed by value, since the recursion
	// erases elements. If C derives from B and B from A, and they were queued as C, B, A, the
	// calls nest and build A, B, C. A super that is not in the list is taken as already built.
	static void BuildOne(FPendingBuild Entry, std::vector<FPendingBuild>& Remaining)
	{
		// Super types first, so their properties exist when the child links.
		if (UStruct* Super = Entry.Target->GetSuperStruct())
		{
			for (size_t i = 0; i < Remaining.size(); ++i)
			{
				if (Remaining[i].Target == Super)
				{
					// Copied before the erase, which shifts later elements into this slot.
					const FPendingBuild SuperEntry = Remaining[i];
					Remaining.erase(Remaining.begin() + static_cast<std::ptrdiff_t>(i));
					BuildOne(SuperEntry, Remaining);
					break;
				}
			}
		}
		Entry.Build(Entry.Target);
		Entry.Target->Link();
	}

	void RunPendingRegistrations()
	{
		FRegistrationQueue& Q = Queue();
		// Cheap exit for the common case, as this runs on every property or function query. The
		// acquire pairs with the release in the enqueue functions.
		if (Q.Pending.load(std::memory_order_acquire) == 0) return;
		std::lock_guard Lock(Q.Mutex);
		// Reached only by the thread that is draining, because others wait at the lock. A query
		// made from inside a builder therefore sees the types as far as they are built.
		if (Q.bRunning) return;
		Q.bRunning = true;
		// Builders and getters may queue more work, so the loop repeats until both lists stay
		// empty. Each pass swaps the lists into locals, which keeps iteration valid while new
		// entries are pushed.
		while (!Q.Builds.empty() || !Q.Signatures.empty())
		{
			std::vector<UFunction* (*)()> Signatures;
			Signatures.swap(Q.Signatures);
			for (auto Getter : Signatures) Getter();
			std::vector<FPendingBuild> Remaining;
			Remaining.swap(Q.Builds);
			while (!Remaining.empty())
			{
				const FPendingBuild Entry = Remaining.front();
				Remaining.erase(Remaining.begin());
				BuildOne(Entry, Remaining);
			}
		}
		// Enqueueing needs the same mutex, so nothing can be added between the last empty test and
		// this store. Clearing it earlier would let other threads skip the lock and read
		// half-built types.
		Q.Pending.store(0, std::memory_order_release);
		Q.bRunning = false;
	}
}

void ProcessNewlyLoadedUObjects() { QLX::ObjectSystem::RunPendingRegistrations(); }
bool HasPendingRegistrations() { return Queue().Pending.load() != 0; }

namespace QLX::Private
{
	static void Enqueue(UStruct* Target, FDeferredBuild Build)
	{
		FRegistrationQueue& Q = Queue();
		std::lock_guard Lock(Q.Mutex);
		Q.Builds.push_back({Target, Build});
		Q.Pending.fetch_add(1, std::memory_order_release);
	}

	// Fills in everything that does not depend on properties, so the class object can be used as a
	// super or an outer before its build has run.
	UClass* CreateClassObject(const TCHAR* PackageName, const TCHAR* CppName, UClass* SuperClass, EClassFlags Flags, const TCHAR* ConfigName,
							  int32 Size, int32 Alignment, UClass::ClassConstructorType Constructor, FDeferredBuild Build)
	{
		UPackage* Package = ObjectSystem::CreatePackageInternal(FString(PackageName));
		UClass* Class = ConstructNamed<UClass>(Package, FName(*ReflectionNameOf(CppName)), RF_Public | RF_Standalone | RF_RootSet);
		ObjectSystem::SetMetaClassOf(Class, ObjectSystem::EMeta::Class);
		Class->SetSuperStruct(SuperClass);
		Class->CppName = FString(CppName);
		Class->ClassFlags = Flags | CLASS_Native;
		Class->ClassConstructor = Constructor;
		// An explicit config name wins; otherwise the super's name is inherited, so the super must
		// already have its own set.
		if (ConfigName && *ConfigName)
			Class->ClassConfigName = FName(ConfigName);
		else if (SuperClass)
			Class->ClassConfigName = SuperClass->ClassConfigName;
		if (SuperClass)
		{
			// Only these four flags pass down. Others, such as CLASS_Abstract, describe one class
			// and must not spread to its children.
			Class->ClassFlags |= SuperClass->ClassFlags & (CLASS_Config | CLASS_Transient | CLASS_DefaultConfig | CLASS_GlobalUserConfig);
		}
		if (!Class->ClassConfigName.IsNone()) Class->ClassFlags |= CLASS_Config;
		Class->SetPropertiesSize(Size, Alignment);
		ObjectSystem::OnMetaClassCreated(CppName, Class);
		// Queued last, since another thread may run the build as soon as the entry is visible.
		Enqueue(Class, Build);
		return Class;
	}

	// Ops must not be null: size and alignment are read from it. The struct's destructor deletes
	// its CppStructOps, so one Ops object must not serve two structs.
	UScriptStruct* CreateStructObject(const TCHAR* PackageName, const TCHAR* CppName, UScriptStruct* SuperStruct, ICppStructOps* Ops,
									  FDeferredBuild Build)
	{
		UPackage* Package = ObjectSystem::CreatePackageInternal(FString(PackageName));
		UScriptStruct* Struct = ConstructNamed<UScriptStruct>(Package, FName(*ReflectionNameOf(CppName)), RF_Public | RF_Standalone | RF_RootSet);
		ObjectSystem::SetMetaClassOf(Struct, ObjectSystem::EMeta::ScriptStruct);
		Struct->SetSuperStruct(SuperStruct);
		Struct->CppName = FString(CppName);
		Struct->SetCppStructOps(Ops);
		Struct->SetPropertiesSize(Ops->Size, Ops->Alignment);
		Enqueue(Struct, Build);
		return Struct;
	}

	// Enums have no properties to link, so they are complete on return and are not queued.
	UEnum* CreateEnumObject(const TCHAR* PackageName, const TCHAR* CppName, UEnumCppForm::Type Form, const TArray<TPair<FString, int64>>& Entries)
	{
		UPackage* Package = ObjectSystem::CreatePackageInternal(FString(PackageName));
		FString Name(CppName);
		// For an enum inside a namespace, "EColor::Type" gives an object named "EColor", while
		// CppType keeps the full text.
		if (const int32 Colons = Name.Find(TEXT("::"), ESearchCase::CaseSensitive); Colons != INDEX_NONE) Name = Name.Left(Colons);
		UEnum* Enum = ConstructNamed<UEnum>(Package, FName(*Name), RF_Public | RF_Standalone | RF_RootSet);
		ObjectSystem::SetMetaClassOf(Enum, ObjectSystem::EMeta::Enum);
		// Must come before SetEnums, which reads CppForm to decide whether names get a prefix.
		Enum->CppForm = Form;
		Enum->CppType = FString(CppName);
		Enum->SetEnums(Entries);
		return Enum;
	}

	// Does not return: the abort ends the process even if checkf lets execution continue. Going on
	// would mean reading and writing memory beyond the object.
	void MemberOutsideType(const UStruct* Owner, const TCHAR* Name, int32 Offset, int32 Size, int32 TypeSize)
	{
		UE_LOG(LogUObject, Error, TEXT("%s: member %s at offset %d (%d bytes) lies outside the type (%d bytes)"), Owner ? *Owner->GetName() : TEXT("None"), Name,
			   Offset, Size, TypeSize);
		checkf(false, "a registered member lies outside its type");
		std::abort();
	}

	// Starts a function without parameters. Add its properties next and then call FinishFunction,
	// which counts them.
	UFunction* NewFunctionObject(UStruct* Owner, const TCHAR* Name, EFunctionFlags Flags)
	{
		UFunction* Function = ConstructNamed<UFunction>(Owner, FName(Name), RF_Public | RF_RootSet);
		ObjectSystem::SetMetaClassOf(Function, ObjectSystem::EMeta::Function);
		Function->FunctionFlags = Flags;
		return Function;
	}

	void FinishFunction(UFunction* Function)
	{
		Function->Link();
		// Functions whose owner is not a class are linked but entered in no map.
		if (UClass* Owner = Function->GetOwnerClass()) Owner->AddFunctionToFunctionMap(Function, Function->GetFName());
	}

	// Offset is what GetInterfaceOffset later returns for this interface.
	void AddInterfaceToClass(UClass* Class, UClass* InterfaceClass, int32 Offset)
	{
		FImplementedInterface Entry;
		Entry.Class = InterfaceClass;
		Entry.PointerOffset = Offset;
		Class->Interfaces.Add(Entry);
	}

	// The function takes over the properties in Params through AddProperty and deletes them with
	// itself. Params must be in order of rising offset, because the size is taken from the end of
	// the last one.
	UFunction* MakeDelegateSignature(const TCHAR* PackageName, const TCHAR* DelegateName, bool bMulticast, const TArray<FProperty*>& Params)
	{
		UPackage* Package = ObjectSystem::CreatePackageInternal(FString(PackageName));
		// "FOnHit" becomes "OnHit__DelegateSignature".
		const FString Name = ReflectionNameOf(DelegateName) + TEXT("__DelegateSignature");
		UDelegateFunction* Function = ConstructNamed<UDelegateFunction>(Package, FName(*Name), RF_Public | RF_RootSet);
		ObjectSystem::SetMetaClassOf(Function, ObjectSystem::EMeta::DelegateFunction);
		Function->FunctionFlags = FUNC_Delegate | FUNC_Public | (bMulticast ? FUNC_MulticastDelegate : FUNC_None);
		int32 Size = 0;
		int32 Align = 1;
		for (FProperty* P : Params)
		{
			Function->AddProperty(P);
			Size = P->GetOffset_ForInternal() + P->GetSize();
			Align = P->GetMinAlignment() > Align ? P->GetMinAlignment() : Align;
		}
		// Rounds the block up to its strictest alignment. An 8-byte parameter at 0 and a 4-byte
		// one at 8 end at 12 with alignment 8, giving 16 bytes.
		Function->SetPropertiesSize(AlignUp(Size, Align), Align);
		Function->Link();
		return Function;
	}

	// Stores only the getter, so the signature is made during a drain and not at the time of this
	// call. The constant result lets the call initialize a static variable.
	int DeferSignature(UFunction* (*Getter)())
	{
		FRegistrationQueue& Q = Queue();
		std::lock_guard Lock(Q.Mutex);
		Q.Signatures.push_back(Getter);
		Q.Pending.fetch_add(1, std::memory_order_release);
		return 0;
	}

	// Reduces the text of a member pointer to the bare function name: "&AActor::Tick" is cut after
	// the last "::" and gives "Tick".
	FName FunctionNameOf(const TCHAR* MemberText)
	{
		FString Text(MemberText);
		const int32 Colons = Text.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Colons != INDEX_NONE) Text = Text.Mid(Colons + 2);
		Text.TrimStartAndEndInline();
		// Matters when there was no "::" to cut at, as in " &Tick". The trim has to come first or
		// the "&" would not be at the start.
		if (Text.StartsWith(TEXT("&"))) Text = Text.Mid(1);
		return FName(*Text);
	}
}

// --- UStruct -------------------------------------------------------------------

UStruct::~UStruct()
{
	// Deletes only its own properties. AllProperties also lists the supers' properties, which
	// belong to those types.
	for (FProperty* P : OwnProperties) delete P;
}

// A type counts as a child of itself. A null Base gives false, since the walk stops before
// comparing null.
bool UStruct::IsChildOf(const UStruct* Base) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
		if (S == Base) return true;
	return false;
}

// Returns a cached list with the supers' properties first, in order from the root type down. The
// cache is rebuilt only after AddProperty or Link on this very struct, so a property added to a
// super later stays unseen here. That is why supers are built first.
const TArray<FProperty*>& UStruct::GetProperties() const
{
	QLX::ObjectSystem::RunPendingRegistrations();
	if (!bLinked)
	{
		AllProperties.Reset();
		if (SuperStruct) AllProperties.Append(SuperStruct->GetProperties());
		AllProperties.Append(OwnProperties);
		bLinked = true;
	}
	return AllProperties;
}

// The first match wins, so a super's property hides one of the same name in a child.
FProperty* UStruct::FindPropertyByName(FName Name) const
{
	for (FProperty* P : GetProperties())
		if (P->GetFName() == Name) return P;
	return nullptr;
}

// Takes ownership of Property, which the destructor deletes.
void UStruct::AddProperty(FProperty* Property)
{
	Property->SetOwner(this);
	OwnProperties.Add(Property);
	bLinked = false;
}

// Only marks the cached list as stale; the next GetProperties call rebuilds it.
void UStruct::Link() { bLinked = false; }

// Writes text such as "(X=1,Tags[2]=7)". With Defaults given, values equal to their default are
// left out, so an unchanged struct gives "()"; with null Defaults no value is compared away.
void UStruct::ExportText(FString& Out, const void* Value, const void* Defaults, UObject* Owner, int32 PortFlags) const
{
	Out += TEXT("(");
	bool bFirst = true;
	for (FProperty* P : GetProperties())
	{
		if (P->HasAnyPropertyFlags(CPF_Transient) && (PortFlags & PPF_ConfigOnly)) continue;
		for (int32 Index = 0; Index < P->ArrayDim; ++Index)
		{
			const void* V = P->ContainerPtrToValuePtr(Value, Index);
			const void* D = Defaults ? P->ContainerPtrToValuePtr(Defaults, Index) : nullptr;
			if (D && P->Identical(V, D, PortFlags)) continue;
			// Placed after the skips so that omitted members leave no stray commas.
			if (!bFirst) Out += TEXT(",");
			bFirst = false;
			Out += P->GetName();
			// Array elements carry their index because unchanged neighbours may be missing.
			if (P->ArrayDim > 1) Out += FString::Printf(TEXT("[%d]"), Index);
			Out += TEXT("=");
			P->ExportTextItem(Out, V, D, Owner, PortFlags | PPF_Delimited);
		}
	}
	Out += TEXT(")");
}

// Reads the form ExportText writes and returns the position after the closing bracket, or null if
// the text is malformed. Members not mentioned keep their values. Members read before an error
// stay changed, so a null result does not mean Value is untouched.
const TCHAR* UStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* Owner, int32 PortFlags, FOutputDevice* ErrorText) const
{
	using namespace QLX::PropertyText;
	Buffer = SkipWhitespace(Buffer);
	if (*Buffer != u'(') return nullptr;
	Buffer = SkipWhitespace(Buffer + 1);
	while (*Buffer && *Buffer != u')')
	{
		const TCHAR* NameStart = Buffer;
		while (*Buffer && *Buffer != u'=' && *Buffer != u',' && *Buffer != u')' && *Buffer != u'[' && *Buffer != u' ') ++Buffer;
		const FString Name(NameStart, static_cast<int32>(Buffer - NameStart));
		// A name without brackets means element 0, which also covers plain members.
		int32 Index = 0;
		if (*Buffer == u'[')
		{
			Index = FCString::Atoi(Buffer + 1);
			while (*Buffer && *Buffer != u']') ++Buffer;
			if (*Buffer != u']') return nullptr;
			++Buffer;
		}
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer != u'=') return nullptr;
		Buffer = SkipWhitespace(Buffer + 1);
		FProperty* P = FindPropertyByName(FName(*Name, FNAME_Find));
		// An unknown name or an index out of range costs only that one entry, so text saved with a
		// different set of members still loads. The index test also keeps ContainerPtrToValuePtr
		// inside the member.
		if (!P || Index < 0 || Index >= P->ArrayDim)
		{
			UE_LOG(LogUObject, Warning, TEXT("%s: unknown member %s skipped"), *GetName(), *Name);
			Buffer = SkipValue(Buffer);
			if (!Buffer) return nullptr;
		}
		else
		{
			const TCHAR* Next = P->ImportText(Buffer, P->ContainerPtrToValuePtr(Value, Index), PortFlags | PPF_Delimited, Owner, ErrorText);
			if (!Next)
			{
				UE_LOG(LogUObject, Warning, TEXT("%s: bad value for %s skipped"), *GetName(), *Name);
				// Next is null here, so skipping starts again from the beginning of the value.
				Next = SkipValue(Buffer);
				if (!Next) return nullptr;
			}
			Buffer = Next;
		}
		Buffer = SkipWhitespace(Buffer);
		// A comma directly before the closing bracket is accepted: "(A=1,)" leaves the loop at
		// ")".
		if (*Buffer == u',') Buffer = SkipWhitespace(Buffer + 1);
		else if (*Buffer != u')') return nullptr;
	}
	// The loop also stops at the end of the text, which means the closing bracket was missing.
	if (*Buffer != u')') return nullptr;
	return Buffer + 1;
}

// Writes values back to back without names or sizes. Reader and writer must therefore agree on the
// properties, their order and the outcome of ShouldSerializeValue.
void UStruct::SerializeBin(FArchive& Ar, void* Data) const
{
	for (FProperty* P : GetProperties())
	{
		// After an error the archive's position no longer matches the property list, so the
		// remaining values are left alone.
		if (Ar.IsError()) return;
		if (!P->ShouldSerializeValue(Ar)) continue;
		for (int32 Index = 0; Index < P->ArrayDim; ++Index) P->SerializeItem(Ar, P->ContainerPtrToValuePtr(Data, Index));
	}
}

void UStruct::CollectReferences(void* Data, FReferenceCollector& Collector) const
{
	for (FProperty* P : GetProperties())
	{
		// Skips whole properties that cannot lead to an object, before any element is visited.
		if (!P->ContainsObjectReference()) continue;
		for (int32 Index = 0; Index < P->ArrayDim; ++Index) P->CollectReferences(P->ContainerPtrToValuePtr(Data, Index), Collector);
	}
}

bool UStruct::ContainsObjectReference() const
{
	// A struct that holds itself (through a container) is asked again while it
	// is being asked; that inner answer adds nothing.
	thread_local TArray<const UStruct*> Asking;
	// The list is kept per thread, so a query on another thread is not mistaken for recursion.
	if (Asking.Contains(this)) return false;
	Asking.Push(this);
	bool bFound = false;
	for (FProperty* P : GetProperties())
	{
		if (P->ContainsObjectReference())
		{
			bFound = true;
			// Leaves by break, not return, so that the Pop below still runs. A leftover entry
			// would make later queries answer false.
			break;
		}
	}
	Asking.Pop();
	return bFound;
}

// --- UScriptStruct ---------------------------------------------------------------

UScriptStruct::~UScriptStruct() { delete CppStructOps; }

// Dest must be raw memory for ArrayDim elements, each GetStructureSize() bytes after the last:
// with a size of 24, element 2 starts at byte 48. Elements that already hold live values must be
// destroyed first.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	const int32 Stride = GetStructureSize();
	for (int32 i = 0; i < ArrayDim; ++i)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Stride * i;
		if (CppStructOps)
			CppStructOps->Construct(Element);
		else
		{
			// Without native operations the bytes are cleared first, so padding and gaps between
			// properties have a known value too.
			std::memset(Element, 0, static_cast<size_t>(Stride));
			for (FProperty* P : GetProperties()) P->InitializeValue_InContainer(Element);
		}
	}
}

// Ends the values InitializeStruct began, by the same route, native or property by property. The
// memory itself stays with the caller.
void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	const int32 Stride = GetStructureSize();
	for (int32 i = 0; i < ArrayDim; ++i)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Stride * i;
		if (CppStructOps)
			CppStructOps->Destruct(Element);
		else
			for (FProperty* P : GetProperties()) P->DestroyValue_InContainer(Element);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	// Copying onto itself would change nothing, so property copies need not cope with that case.
	if (Dest == Src) return;
	const int32 Stride = GetStructureSize();
	for (int32 i = 0; i < ArrayDim; ++i)
	{
		uint8* D = static_cast<uint8*>(Dest) + Stride * i;
		const uint8* S = static_cast<const uint8*>(Src) + Stride * i;
		if (CppStructOps)
			CppStructOps->Copy(D, S);
		else
			for (FProperty* P : GetProperties()) P->CopyCompleteValue_InContainer(D, S);
	}
}

// A native comparison takes precedence and does not see PortFlags. Otherwise all elements of all
// properties must match, and a struct without properties compares equal.
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	if (CppStructOps && CppStructOps->HasIdentical()) return CppStructOps->Identical(A, B);
	for (FProperty* P : GetProperties())
	{
		for (int32 Index = 0; Index < P->ArrayDim; ++Index)
			if (!P->Identical(P->ContainerPtrToValuePtr(A, Index), P->ContainerPtrToValuePtr(B, Index), PortFlags)) return false;
	}
	return true;
}

bool UScriptStruct::NetSerializeItem(FArchive& Ar, void* Data) const
{
	if (HasNetSerializer())
	{
		bool bSuccess = true;
		CppStructOps->NetSerialize(Ar, bSuccess, Data);
		// Passes the native serializer's failure on to the archive, so the return value and later
		// IsError() checks agree.
		if (!bSuccess) Ar.SetError();
	}
	else
		SerializeBin(Ar, Data);
	return !Ar.IsError();
}

// --- UFunction ---------------------------------------------------------------------

FProperty* UFunction::GetReturnProperty() const
{
	// Looks at the function's own properties only. Null means that it returns nothing.
	for (FProperty* P : OwnProperties)
		if (P->HasAnyPropertyFlags(CPF_ReturnParm)) return P;
	return nullptr;
}

// Null for functions placed elsewhere, such as delegate signatures, whose outer is a package. The
// type is tested before the cast.
UClass* UFunction::GetOwnerClass() const
{
	UObject* Outer = GetOuter();
	return Outer && Outer->GetClass() && Outer->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Outer) : nullptr;
}

// Derives the call layout from the parameters, so it must run after they are added and after
// SetPropertiesSize. NumParms includes the return value: two inputs and a result give 3.
void UFunction::Link()
{
	UStruct::Link();
	NumParms = 0;
	// Stays at this value when there is no return property.
	ReturnValueOffset = MAX_uint16;
	for (FProperty* P : OwnProperties)
	{
		if (!P->HasAnyPropertyFlags(CPF_Parm)) continue;
		++NumParms;
		if (P->HasAnyPropertyFlags(CPF_ReturnParm)) ReturnValueOffset = static_cast<uint16>(P->GetOffset_ForInternal());
		else if (P->HasAnyPropertyFlags(CPF_OutParm)) FunctionFlags |= FUNC_HasOutParms;
	}
	// Stored in 16 bits, so a parameter block must stay below 65536 bytes.
	ParmsSize = static_cast<uint16>(PropertiesSize);
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// Without a native function the call does nothing and the result memory keeps what the caller
	// put there.
	if (Func) Func(Obj, Stack, RESULT_PARAM);
}

// Compares parameters by position: type and the three flags below must match, while names are
// ignored. The return value takes part as one of the parameters.
bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
	if (!Other) return false;
	if (Other == this) return true;
	TArray<FProperty*> Mine, Theirs;
	for (FProperty* P : OwnProperties)
		if (P->HasAnyPropertyFlags(CPF_Parm)) Mine.Add(P);
	for (FProperty* P : Other->OwnProperties)
		if (P->HasAnyPropertyFlags(CPF_Parm)) Theirs.Add(P);
	if (Mine.Num() != Theirs.Num()) return false;
	constexpr EPropertyFlags Relevant = CPF_Parm | CPF_OutParm | CPF_ReturnParm;
	for (int32 i = 0; i < Mine.Num(); ++i)
	{
		if (Mine[i]->GetCppTypeId() != Theirs[i]->GetCppTypeId()) return false;
		if ((Mine[i]->GetPropertyFlags() & Relevant) != (Theirs[i]->GetPropertyFlags() & Relevant)) return false;
	}
	return true;
}

// Parms must point to at least PropertiesSize bytes of raw memory. Pair the call with
// DestroyParms, or values that own memory will leak.
void UFunction::InitializeParms(void* Parms) const
{
	if (PropertiesSize > 0) std::memset(Parms, 0, static_cast<size_t>(PropertiesSize));
	for (FProperty* P : OwnProperties)
		if (P->HasAnyPropertyFlags(CPF_Parm)) P->InitializeValue_InContainer(Parms);
}

void UFunction::DestroyParms(void* Parms) const
{
	for (FProperty* P : OwnProperties)
		if (P->HasAnyPropertyFlags(CPF_Parm)) P->DestroyValue_InContainer(Parms);
}

// --- UClass ------------------------------------------------------------------------

namespace
{
	// Classes whose default object this thread is constructing; GetDefaultObject uses it to stop
	// recursion.
	thread_local TArray<const UClass*> GDefaultsUnderConstruction;
}

// Creates the default object on first request. While it is being constructed, a nested request on
// the same thread gets null, so constructors must cope with that.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
	if (ClassDefaultObject || !bCreateIfNeeded) return ClassDefaultObject;
	QLX::ObjectSystem::RunPendingRegistrations();
	// Tested again because the registrations that just ran may have created the object.
	if (ClassDefaultObject || GDefaultsUnderConstruction.Contains(this)) return ClassDefaultObject;
	// The super's default object comes first, so it exists by the time this class is constructed.
	if (UClass* Super = GetSuperClass()) Super->GetDefaultObject(true);
	GDefaultsUnderConstruction.Add(this);
	FStaticConstructObjectParameters Params(this);
	Params.Outer = GetOuter();
	Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
	Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject | RF_MarkAsRootSet;
	UObject* Defaults = StaticConstructObject_Internal(Params);
	GDefaultsUnderConstruction.Remove(this);
	// Set before LoadConfig, so that code reached from there can already get the default object.
	ClassDefaultObject = Defaults;
	if (Defaults && !ClassConfigName.IsNone()) Defaults->LoadConfig();
	return ClassDefaultObject;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName Name) { FuncMap.Add(Name, Function); }

// Searches from this class upwards, so an override is found before the super's version. With
// bIncludeSuper false only this class's own map is searched, and interfaces are left out.
UFunction* UClass::FindFunctionByName(FName Name, bool bIncludeSuper) const
{
	QLX::ObjectSystem::RunPendingRegistrations();
	for (const UClass* C = this; C; C = bIncludeSuper ? C->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = C->FuncMap.Find(Name)) return *Found;
	}
	// Interfaces come after the whole class chain, so a class's own or inherited function wins
	// over an interface's function of the same name.
	if (bIncludeSuper)
	{
		for (const UClass* C = this; C; C = C->GetSuperClass())
			for (const FImplementedInterface& I : C->Interfaces)
				if (UFunction* Found = I.Class ? I.Class->FindFunctionByName(Name) : nullptr) return Found;
	}
	return nullptr;
}

// The offset alone cannot decide the matter: an entry whose PointerOffset equals INDEX_NONE would
// look absent. The lambda therefore tests the entries themselves.
bool UClass::ImplementsInterface(const UClass* SomeInterface) const { return GetInterfaceOffset(SomeInterface) != INDEX_NONE || [&] {
	for (const UClass* C = this; C; C = C->GetSuperClass())
		for (const FImplementedInterface& I : C->Interfaces)
			if (I.Class && I.Class->IsChildOf(SomeInterface)) return true;
	return false;
}(); }

// An entry matches if it is the wanted interface or derives from it. The most derived class is
// asked first and the first match wins; null gives INDEX_NONE.
int32 UClass::GetInterfaceOffset(const UClass* SomeInterface) const
{
	if (!SomeInterface) return INDEX_NONE;
	for (const UClass* C = this; C; C = C->GetSuperClass())
		for (const FImplementedInterface& I : C->Interfaces)
			if (I.Class && I.Class->IsChildOf(SomeInterface)) return I.PointerOffset;
	return INDEX_NONE;
}

void UClass::Link() { UStruct::Link(); }

// --- UEnum -------------------------------------------------------------------------

void UEnum::SetEnums(const TArray<TPair<FString, int64>>& ShortNamesAndValues)
{
	Names.Reset();
	// Scoped and namespaced enums store full names. EColor with Red = 0 and Blue = 5 gets
	// "EColor::Red", "EColor::Blue" and "EColor::EColor_MAX" = 6; a regular enum stores "Red",
	// "Blue" and "EColor_MAX".
	const bool bPrefixed = CppForm != UEnumCppForm::Regular;
	const FString Prefix = GetName() + TEXT("::");
	int64 MaxValue = -1;
	bool bAny = false;
	for (const auto& Entry : ShortNamesAndValues)
	{
		const FString Short = GetShortName(Entry.Key);
		Names.Add(TPair<FName, int64>(FName(*(bPrefixed ? Prefix + Short : Short)), Entry.Value));
		// bAny lets the first value replace the starting -1 even if it is lower: a lone -5 gives a
		// maximum entry of -4. An empty list gives 0.
		if (!bAny || Entry.Value > MaxValue) MaxValue = Entry.Value;
		bAny = true;
	}
	const FString MaxName = GetName() + TEXT("_MAX");
	// This extra entry is part of Names, so index, value and validity queries see it as well.
	Names.Add(TPair<FName, int64>(FName(*(bPrefixed ? Prefix + MaxName : MaxName)), MaxValue + 1));
}

// Keeps what follows the last "::", so "EColor::Red" gives "Red" and an unqualified name passes
// through.
FString UEnum::GetShortName(const FString& FullName)
{
	const int32 Colons = FullName.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Colons == INDEX_NONE ? FullName : FullName.Mid(Colons + 2);
}

// An index out of range gives the None name, so GetNameByValue can pass on INDEX_NONE for an
// unknown value.
FName UEnum::GetNameByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Key : FName(); }
FName UEnum::GetNameByValue(int64 Value) const { return GetNameByIndex(GetIndexByValue(Value)); }
FString UEnum::GetNameStringByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? GetShortName(Names[Index].Key.ToString()) : FString(); }
FString UEnum::GetNameStringByValue(int64 Value) const { return GetNameStringByIndex(GetIndexByValue(Value)); }
// INDEX_NONE also stands for a missing entry, so it cannot be told apart from an enumerator with
// that same value. Check the index first where this matters.
int64 UEnum::GetValueByIndex(int32 Index) const { return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE; }

// Accepts full and short names alike, so "EColor::Red" and "Red" find the same entry. The
// qualifier is dropped from the wanted name and not compared with this enum's name.
int32 UEnum::GetIndexByName(FName Name) const
{
	const FString Wanted = GetShortName(Name.ToString());
	for (int32 i = 0; i < Names.Num(); ++i)
		if (Names[i].Key == Name || GetShortName(Names[i].Key.ToString()) == Wanted) return i;
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName Name) const { return GetValueByIndex(GetIndexByName(Name)); }
int64 UEnum::GetValueByNameString(const FString& Name) const { return GetValueByName(FName(*Name)); }

// When several enumerators share a value, the one listed first is returned.
int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 i = 0; i < Names.Num(); ++i)
		if (Names[i].Value == Value) return i;
	return INDEX_NONE;
}

// Also true for the value of the added maximum entry. Combined bit flags fail unless the exact
// combination is listed.
bool UEnum::IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }

// Includes the added maximum entry, so values 0 to 5 give 6. The search starts from 0, so an enum
// with only negative values gives 0.
int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (const auto& Entry : Names)
		if (Entry.Value > Max) Max = Entry.Value;
	return Max;
}

// --- Intrinsic classes ---------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UObject, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
// The body after the macro is empty here and in the lines below, so no members are listed for
// these types.
IMPLEMENT_QLX_CLASS(UField, TEXT("/Script/CoreUObject"), CLASS_Abstract, nullptr) {}
IMPLEMENT_QLX_CLASS(UStruct, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UScriptStruct, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UFunction, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UDelegateFunction, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UClass, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UEnum, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UPackage, TEXT("/Script/CoreUObject"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UInterface, TEXT("/Script/CoreUObject"), CLASS_Abstract | CLASS_Interface, nullptr) {}

#include "Modules/ModuleManager.h"
IMPLEMENT_MODULE(FDefaultModuleImpl, CoreUObject)
