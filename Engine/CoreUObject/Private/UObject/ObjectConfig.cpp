/*
 * Moves property values between objects and the config cache, GConfig, as text. The section is a
 * class path name, the key is the property name, and the file follows from the class's config name
 * unless the caller passes one. Loading walks the class chain and hands each config property to
 * one shared routine, which loading by an explicit list of names uses too. Saving picks sections
 * so that loading finds the values again, and flushes the file once at the end. Text that does not
 * parse is logged and skipped, and loading goes on with the next property.
 */
#include "ObjectSystem.h"
#include "PropertyText.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

namespace
{
	// "[/Script/<Package>.<ClassName>]"
	FString SectionOf(const UClass* Class) { return Class->GetPathName(); }

	FString ConfigFileOf(const UClass* Class, const TCHAR* Filename)
	{
		// An empty name counts as no name given.
		if (Filename && *Filename) return FString(Filename);
		return GConfig->GetConfigFilename(*Class->ClassConfigName.ToString());
	}

	void LoadProperty(UObject* Object, FProperty* P, const FString& Section, const FString& File)
	{
		const FString Key = P->GetName();
		void* Value = P->ContainerPtrToValuePtr(Object);
		if (P->GetKind() == EPropertyKind::Array)
		{
			FArrayProperty* ArrayProp = static_cast<FArrayProperty*>(P);
			TArray<FString> Lines;
			// Without lines for the key the array keeps what it held.
			if (GConfig->GetArray(*Section, *Key, Lines, File) == 0) return;
			// One line "(a,b)" holds the whole array; otherwise one element per line.
			if (Lines.Num() == 1 && Lines[0].StartsWith(TEXT("(")) && ArrayProp->Inner->GetKind() != EPropertyKind::Struct)
			{
				if (!ArrayProp->ImportText(*Lines[0], Value, PPF_ConfigOnly, Object))
					UE_LOG(LogConfig, Warning, TEXT("%s: bad value for %s in [%s] skipped"), *File, *Key, *Section);
				return;
			}
			FScriptArrayHelper Helper(ArrayProp, Value);
			// The lines replace the earlier contents, including elements that a super class's
			// section supplied.
			Helper.EmptyValues();
			for (const FString& Line : Lines)
			{
				const int32 Index = Helper.AddValue();
				if (!ArrayProp->Inner->ImportText(*Line, Helper.GetRawPtr(Index), PPF_ConfigOnly, Object))
				{
					UE_LOG(LogConfig, Warning, TEXT("%s: bad element \"%s\" of %s in [%s] skipped"), *File, *Line, *Key, *Section);
					// Index is the element just added at the end, so the good ones stay in order:
					// three lines with a bad second one give two elements.
					Helper.RemoveValues(Index);
				}
			}
			return;
		}
		FString Text;
		if (!GConfig->GetString(*Section, *Key, Text, File)) return;
		// A value that does not parse leaves the default in place.
		const FScratchValue Temp(P);
		// Parsing starts from the current value, so parts the text does not mention can survive
		// the copy back.
		P->CopyCompleteValue(Temp.Get(), Value);
		if (P->ImportText(*Text, Temp.Get(), PPF_ConfigOnly, Object))
			P->CopyCompleteValue(Value, Temp.Get());
		else
			UE_LOG(LogConfig, Warning, TEXT("%s: bad value \"%s\" for %s in [%s] skipped"), *File, *Text, *Key, *Section);
	}
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename)
{
	UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (!Class || (Class->ClassConfigName.IsNone() && !(Filename && *Filename))) return;
	const FString File = ConfigFileOf(Class, Filename);
	// Sections of the super classes first, so a class's own section wins.
	TArray<UClass*> Chain;
	// Inserting at the front turns the upward walk into root-first order: for C derived from B
	// derived from A, the chain is A, B, C.
	for (UClass* C = Class; C; C = C->GetSuperClass()) Chain.Insert(C, 0);
	for (UClass* Level : Chain)
	{
		const FString Section = SectionOf(Level);
		if (!GConfig->DoesSectionExist(*Section, File)) continue;
		// All properties of Class are tried at every level, so a super class's section can also
		// set a property that only a subclass declares, unless it is global config.
		for (FProperty* P : Class->GetProperties())
		{
			if (!P->HasAnyPropertyFlags(CPF_Config)) continue;
			// Global config lives only in the section of the class that declares it.
			if (P->HasAnyPropertyFlags(CPF_GlobalConfig) && P->GetOwnerClass() != Level) continue;
			LoadProperty(this, P, Section, File);
		}
	}
}

// Reads the named properties whatever their config flags. False means that a name matched no
// property; a key absent from the file does not count as a failure.
bool UObject::LoadConfigProperties(const TCHAR* Section, std::initializer_list<const TCHAR*> PropertyNames, const FString& Filename)
{
	bool bAllFound = true;
	const FString SectionName(Section);
	for (const TCHAR* Name : PropertyNames)
	{
		FProperty* P = GetClass()->FindPropertyByName(FName(Name));
		if (!P)
		{
			UE_LOG(LogConfig, Error, TEXT("%s has no property %s to read from [%s]"), *GetClass()->GetName(), Name, Section);
			bAllFound = false;
			continue;
		}
		LoadProperty(this, P, SectionName, Filename);
	}
	return bAllFound;
}

void UObject::SaveConfig(EPropertyFlags Flags, const TCHAR* Filename)
{
	UClass* Class = GetClass();
	if (!Class || (Class->ClassConfigName.IsNone() && !(Filename && *Filename))) return;
	const FString File = ConfigFileOf(Class, Filename);
	for (FProperty* P : Class->GetProperties())
	{
		if (!P->HasAnyPropertyFlags(Flags)) continue;
		// Global config goes to the declaring class's section, the only one LoadConfig reads it
		// from.
		const UClass* SectionClass = P->HasAnyPropertyFlags(CPF_GlobalConfig) && P->GetOwnerClass() ? P->GetOwnerClass() : Class;
		const FString Section = SectionOf(SectionClass);
		const void* Value = P->ContainerPtrToValuePtr(this);
		if (P->GetKind() == EPropertyKind::Array)
		{
			const FArrayProperty* ArrayProp = static_cast<const FArrayProperty*>(P);
			FScriptArrayHelper Helper(ArrayProp, Value);
			TArray<FString> Lines;
			for (int32 i = 0; i < Helper.Num(); ++i)
			{
				FString Line;
				ArrayProp->Inner->ExportTextItem(Line, Helper.GetRawPtr(i), nullptr, this, PPF_ConfigOnly);
				Lines.Add(Line);
			}
			// One line per element, the form that LoadProperty reads back element by element.
			GConfig->SetArray(*Section, *P->GetName(), Lines, File);
			continue;
		}
		FString Text;
		P->ExportTextItem(Text, Value, nullptr, this, PPF_ConfigOnly);
		GConfig->SetString(*Section, *P->GetName(), *Text, File);
	}
	GConfig->Flush(false, File);
}

FString UObject::GetDefaultConfigFilename() const
{
	const UClass* Class = GetClass();
	if (!Class || Class->ClassConfigName.IsNone()) return FString();
	return FConfigCacheIni::GetDefaultConfigPath(Class->ClassConfigName.ToString());
}
