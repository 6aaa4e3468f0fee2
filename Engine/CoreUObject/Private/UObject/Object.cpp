#include "ObjectSystem.h"

#include "UObject/PrimaryAssetId.h"

#include <atomic>
#include <mutex>

namespace
{
	// The initializer of the object being constructed on this thread; the
	// UObject constructor claims it, so nested NewObject calls get their own.
	thread_local FObjectInitializer* GPendingInitializer = nullptr;
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;
}

namespace QLX::ObjectSystem
{
	FObjectInitializer*& PendingInitializer() { return GPendingInitializer; }
	FObjectInitializer*& CurrentInitializer() { return GCurrentInitializer; }
}

namespace
{
	std::recursive_mutex& LoaderMutex()
	{
		static std::recursive_mutex M;
		return M;
	}
	TArray<FObjectLoader>& Loaders()
	{
		static TArray<FObjectLoader> L;
		return L;
	}

	bool IsPackageClass(const UObject* Object)
	{
		const UClass* C = Object->GetClass();
		return C && C == UPackage::StaticClass();
	}
}

const FObjectInitializer& FObjectInitializer::Get()
{
	static const FObjectInitializer Empty;
	return GCurrentInitializer ? *GCurrentInitializer : Empty;
}

UObject::UObject()
{
	if (FObjectInitializer* Init = GPendingInitializer)
	{
		GPendingInitializer = nullptr;
		GCurrentInitializer = Init;
		Init->Obj = this;
		ClassPrivate = Init->Class;
		OuterPrivate = Init->Outer;
		NamePrivate = Init->Name;
		ObjectFlags = Init->Flags;
	}
	QLX::ObjectSystem::Register(this);
}

UObject::UObject(const FObjectInitializer&) : UObject() {}

UObject::~UObject()
{
	QLX::ObjectSystem::Unregister(this);
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate) Top = Top->OuterPrivate;
	return IsPackageClass(Top) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter) return FString(TEXT("None"));
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// A subobject of a top-level object is separated by ':'.
		const bool bSubobject = !IsPackageClass(OuterPrivate) && OuterPrivate->OuterPrivate && IsPackageClass(OuterPrivate->OuterPrivate);
		Result += bSubobject ? TEXT(":") : TEXT(".");
	}
	Result += NamePrivate.ToString();
	return Result;
}

FString UObject::GetFullName() const
{
	FString Result = ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"));
	Result += TEXT(" ");
	Result += GetPathName();
	return Result;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* O = OuterPrivate; O; O = O->OuterPrivate)
		if (O == SomeOuter) return true;
	return false;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	FName TargetName = NewName ? FName(NewName) : MakeUniqueObjectName(TargetOuter, ClassPrivate);
	if (UObject* Existing = QLX::ObjectSystem::FindByOuterAndName(TargetOuter, TargetName); Existing && Existing != this)
	{
		UE_LOG(LogUObject, Warning, TEXT("Cannot rename %s to %s: the name is taken"), *GetPathName(), *TargetName.ToString());
		return false;
	}
	UObject* OldOuter = OuterPrivate;
	const FName OldName = NamePrivate;
	OuterPrivate = TargetOuter;
	NamePrivate = TargetName;
	QLX::ObjectSystem::Rehash(this, OldOuter, OldName);
	return true;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::Implements(const UClass* InterfaceClass) const
{
	return ClassPrivate && ClassPrivate->ImplementsInterface(InterfaceClass);
}

void* UObject::GetInterfaceAddress(const UClass* InterfaceClass)
{
	if (!ClassPrivate || !InterfaceClass) return nullptr;
	const int32 Offset = ClassPrivate->GetInterfaceOffset(InterfaceClass);
	return Offset == INDEX_NONE ? nullptr : reinterpret_cast<uint8*>(this) + Offset;
}

void UObject::AddToRoot() { SetFlags(RF_RootSet); }
void UObject::RemoveFromRoot() { ClearFlags(RF_RootSet); }
void UObject::MarkPendingKill() { SetFlags(RF_PendingKill); }
void UObject::ClearPendingKill() { ClearFlags(RF_PendingKill); }

bool UObject::IsValidLowLevel() const
{
	return InternalIndex != INDEX_NONE && QLX::ObjectSystem::GetObjectAt(InternalIndex) == this && ClassPrivate != nullptr;
}

void UObject::AddReferencedObjects(FReferenceCollector&) {}

bool UObject::IsNameStableForNetworking() const
{
	return HasAnyFlags(RF_WasLoaded | RF_DefaultSubObject | RF_ClassDefaultObject) || IsPackageClass(this);
}

FPrimaryAssetId UObject::GetPrimaryAssetId() const { return FPrimaryAssetId(); }

UWorld* UObject::GetWorld() const
{
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

UObject* UObject::GetArchetype() const
{
	if (!ClassPrivate || HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
	return ClassPrivate->GetDefaultObject();
}

void UObject::Serialize(FArchive& Ar)
{
	if (!ClassPrivate) return;
	if (Ar.UseUnversionedPropertySerialization())
	{
		ClassPrivate->SerializeBin(Ar, this);
		return;
	}
	UObject* Archetype = Ar.IsSaving() ? GetArchetype() : nullptr;
	ClassPrivate->SerializeTaggedProperties(Ar, this, Archetype ? Archetype->GetClass() : nullptr, Archetype);
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	checkf(Result, "Failed to find function %s in %s", InName.ToString().ToUtf8().c_str(), GetFullName().ToUtf8().c_str());
	return Result;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function || (IsPendingKill() && !Function->HasAnyFunctionFlags(FUNC_Static))) return;
	const int32 Callspace = GetFunctionCallspace(Function, nullptr);
	if (Callspace & FunctionCallspace::Remote) CallRemoteFunction(Function, Parms, nullptr);
	if (!(Callspace & FunctionCallspace::Local) || !Function->Func) return;
	FFrame Stack(this, Function, Parms);
	void* Result = Function->ReturnValueOffset != MAX_uint16 && Parms ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, Stack, Result);
}

const UObject* UObject::GetDefaultOf(UClass* Class)
{
	return Class ? Class->GetDefaultObject() : nullptr;
}

// --- Construction -------------------------------------------------------------

namespace QLX::ObjectSystem
{
	void CopyProperties(UObject* Dest, const UObject* Source, EPropertyFlags RequiredFlags, EPropertyFlags SkipFlags)
	{
		UClass* Class = Dest->GetClass();
		if (!Source || !Class || !Source->GetClass() || (!Class->IsChildOf(Source->GetClass()) && !Source->GetClass()->IsChildOf(Class))) return;
		const UClass* Common = Class->IsChildOf(Source->GetClass()) ? Source->GetClass() : Class;
		for (FProperty* P : Common->GetProperties())
		{
			if (RequiredFlags != CPF_None && !P->HasAnyPropertyFlags(RequiredFlags)) continue;
			if (P->HasAnyPropertyFlags(SkipFlags)) continue;
			P->CopyCompleteValue_InContainer(Dest, Source);
		}
	}
}

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName)
{
	FString Base;
	if (!BaseName.IsNone())
		Base = BaseName.GetPlainNameString();
	else
		Base = Class ? Class->GetName() : FString(TEXT("Object"));
	static std::atomic<int32> Counter{0};
	for (;;)
	{
		const FName Candidate(*Base, Counter.fetch_add(1) + 1);
		if (!QLX::ObjectSystem::FindByOuterAndName(Outer, Candidate)) return Candidate;
	}
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	QLX::ObjectSystem::RunPendingRegistrations();
	UClass* Class = Params.Class;
	if (!Class || !Class->ClassConstructor)
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject: no class or the class cannot be constructed"));
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !(Params.SetFlags & RF_ClassDefaultObject))
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject: class %s is abstract"), *Class->GetName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	if (!Outer && Class != UPackage::StaticClass()) Outer = GetTransientPackage();
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = QLX::ObjectSystem::FindByOuterAndName(Outer, Name))
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject: %s already exists in %s"), *Name.ToString(), Outer ? *Outer->GetPathName() : TEXT("None"));
		(void)Existing;
		return nullptr;
	}

	FObjectInitializer Init(nullptr, Class, Outer, Name, Params.SetFlags & ~RF_MarkAsRootSet, Params.Template);
	FObjectInitializer* const SavedPending = GPendingInitializer;
	FObjectInitializer* const SavedCurrent = GCurrentInitializer;
	GPendingInitializer = &Init;
	UObject* Object = Class->ClassConstructor(Init);
	GPendingInitializer = SavedPending;
	GCurrentInitializer = SavedCurrent;
	if (!Object) return nullptr;
	check(Object == Init.Obj);
	if (Params.SetFlags & RF_MarkAsRootSet) Object->AddToRoot();

	if (!(Params.SetFlags & RF_ClassDefaultObject))
	{
		if (Params.Template)
		{
			QLX::ObjectSystem::CopyProperties(Object, Params.Template, CPF_None, CPF_Transient | CPF_DuplicateTransient);
		}
		else if (UObject* Defaults = Class->GetDefaultObject())
		{
			// Values read from config live in the class default object.
			QLX::ObjectSystem::CopyProperties(Object, Defaults, CPF_Config, CPF_None);
		}
	}
	Object->PostInitProperties();
	return Object;
}

UObject* StaticDuplicateObject(const UObject* Source, UObject* Outer, FName Name)
{
	if (!Source) return nullptr;
	FStaticConstructObjectParameters Params(Source->GetClass());
	Params.Outer = Outer;
	Params.Name = Name;
	Params.Template = const_cast<UObject*>(Source);
	return StaticConstructObject_Internal(Params);
}

// --- Packages and lookup -----------------------------------------------------------

namespace QLX::ObjectSystem
{
	UPackage* CreatePackageInternal(const FString& Name)
	{
		const FName PackageName(*Name);
		if (UObject* Existing = FindByOuterAndName(nullptr, PackageName)) return static_cast<UPackage*>(Existing);
		UPackage* Package = QLX::Private::ConstructNamed<UPackage>(nullptr, PackageName, RF_Public | RF_RootSet);
		SetMetaClassOf(Package, EMeta::Package);
		return Package;
	}
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = QLX::ObjectSystem::CreatePackageInternal(FString(TEXT("/Engine/Transient")));
	return Transient;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (!PackageName || !*PackageName) return nullptr;
	return QLX::ObjectSystem::CreatePackageInternal(FString(PackageName));
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (!PackageName) return nullptr;
	UObject* Found = QLX::ObjectSystem::FindByOuterAndName(InOuter, FName(PackageName, FNAME_Find));
	return Found && IsPackageClass(Found) ? static_cast<UPackage*>(Found) : nullptr;
}

namespace
{
	bool ClassMatches(const UObject* O, const UClass* Class, bool bExactClass)
	{
		if (!Class) return true;
		return bExactClass ? O->GetClass() == Class : O->IsA(Class);
	}
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	QLX::ObjectSystem::RunPendingRegistrations();
	if (InName.IsNone()) return nullptr;
	if (InOuter == ANY_PACKAGE)
	{
		for (UObject* O : QLX::ObjectSystem::FindAllByName(InName))
			if (ClassMatches(O, Class, bExactClass) && !O->IsPendingKill()) return O;
		return nullptr;
	}
	UObject* O = QLX::ObjectSystem::FindByOuterAndName(InOuter, InName);
	return O && ClassMatches(O, Class, bExactClass) ? O : nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name) return nullptr;
	FString Path(Name);
	// "Class'/Path.Name'" form.
	if (const int32 Quote = Path.Find(TEXT("'")); Quote != INDEX_NONE && Path.EndsWith(TEXT("'")))
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	if (InOuter == nullptr || InOuter == ANY_PACKAGE)
	{
		if (Path.StartsWith(TEXT("/")))
		{
			// Walk "/Package.Outer.Name" or "/Package.Outer:Sub".
			int32 Cut = INDEX_NONE;
			for (int32 i = 0; i < Path.Len(); ++i)
			{
				if (Path[i] == u'.' || Path[i] == u':')
				{
					Cut = i;
					break;
				}
			}
			UObject* Current = FindPackage(nullptr, *(Cut == INDEX_NONE ? Path : Path.Left(Cut)));
			if (Cut == INDEX_NONE) return Current && ClassMatches(Current, Class, bExactClass) ? Current : nullptr;
			int32 Start = Cut + 1;
			while (Current && Start <= Path.Len())
			{
				int32 End = Start;
				while (End < Path.Len() && Path[End] != u'.' && Path[End] != u':') ++End;
				Current = QLX::ObjectSystem::FindByOuterAndName(Current, FName(*Path.Mid(Start, End - Start), FNAME_Find));
				if (End >= Path.Len()) break;
				Start = End + 1;
			}
			return Current && ClassMatches(Current, Class, bExactClass) ? Current : nullptr;
		}
		return StaticFindObjectFast(Class, ANY_PACKAGE, FName(*Path, FNAME_Find), bExactClass);
	}
	return StaticFindObjectFast(Class, InOuter, FName(*Path, FNAME_Find), bExactClass);
}

void RegisterObjectLoader(FObjectLoader Loader)
{
	std::lock_guard Lock(LoaderMutex());
	Loaders().AddUnique(Loader);
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* /*Filename*/, uint32 /*LoadFlags*/)
{
	if (UObject* Found = StaticFindObject(Class, InOuter, Name)) return Found;
	TArray<FObjectLoader> Snapshot;
	{
		std::lock_guard Lock(LoaderMutex());
		Snapshot = Loaders();
	}
	const FString Path(Name ? Name : TEXT(""));
	for (FObjectLoader Loader : Snapshot)
	{
		if (UObject* Loaded = Loader(Class, Path); Loaded && (!Class || Loaded->IsA(Class))) return Loaded;
	}
	return nullptr;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name)
{
	UClass* Class = static_cast<UClass*>(StaticLoadObject(UClass::StaticClass(), InOuter, Name));
	if (!Class)
	{
		FString Path(Name ? Name : TEXT(""));
		if (Path.EndsWith(TEXT("_C"))) Class = FindClassByName(Path.LeftChop(2));
		if (!Class) Class = FindClassByName(Path);
	}
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

namespace
{
	template <typename T>
	T* FindTypeByName(const FString& NameOrPath)
	{
		if (NameOrPath.StartsWith(TEXT("/"))) return static_cast<T*>(StaticFindObject(T::StaticClass(), nullptr, *NameOrPath, true));
		return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), ANY_PACKAGE, FName(*NameOrPath, FNAME_Find), true));
	}
}

UClass* FindClassByName(const FString& NameOrPath) { return FindTypeByName<UClass>(NameOrPath); }
UScriptStruct* FindStructByName(const FString& NameOrPath) { return FindTypeByName<UScriptStruct>(NameOrPath); }
UEnum* FindEnumByName(const FString& NameOrPath) { return FindTypeByName<UEnum>(NameOrPath); }

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExclusionFlags)
{
	for (UObject* O : QLX::ObjectSystem::AllObjects())
	{
		if (O->HasAnyFlags(ExclusionFlags) || !O->GetClass()) continue;
		if (bIncludeDerivedClasses ? O->IsA(ClassToLookFor) : O->GetClass() == ClassToLookFor) Results.Add(O);
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	for (UObject* O : QLX::ObjectSystem::AllObjects())
	{
		if (O->HasAnyFlags(ExclusionFlags)) continue;
		if (bIncludeNestedObjects ? O->IsIn(Outer) : O->GetOuter() == Outer) Results.Add(O);
	}
}
