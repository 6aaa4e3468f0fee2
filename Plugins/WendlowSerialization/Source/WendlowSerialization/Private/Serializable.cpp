#include "Serializable.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(USerializable, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	constexpr EFunctionFlags EventFlags = FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public;
	Builder.Function<&ISerializable::OnSave_Implementation>(TEXT("OnSave"), EventFlags, {TEXT("GameName")});
	Builder.Function<&ISerializable::OnSaved_Implementation>(TEXT("OnSaved"), EventFlags);
	Builder.Function<&ISerializable::OnLoad_Implementation>(TEXT("OnLoad"), EventFlags, {TEXT("GameName")});
	Builder.Function<&ISerializable::OnLoaded_Implementation>(TEXT("OnLoaded"), EventFlags);
}

void ISerializable::OnSave(const FString&)
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_OnSave instead.");
}

void ISerializable::OnSaved()
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_OnSaved instead.");
}

void ISerializable::OnLoad(const FString&)
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_OnLoad instead.");
}

void ISerializable::OnLoaded()
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_OnLoaded instead.");
}

namespace
{
	void CheckImplements(UObject* O)
	{
		check(O != nullptr);
		check(O->GetClass()->ImplementsInterface(USerializable::StaticClass()));
	}
}

void ISerializable::Execute_OnSave(UObject* O, const FString& GameName)
{
	CheckImplements(O);
	QLX::ExecuteInterface<void>(O, USerializable::StaticClass(), FName(TEXT("OnSave")), GameName);
}

void ISerializable::Execute_OnSaved(UObject* O)
{
	CheckImplements(O);
	QLX::ExecuteInterface<void>(O, USerializable::StaticClass(), FName(TEXT("OnSaved")));
}

void ISerializable::Execute_OnLoad(UObject* O, const FString& GameName)
{
	CheckImplements(O);
	QLX::ExecuteInterface<void>(O, USerializable::StaticClass(), FName(TEXT("OnLoad")), GameName);
}

void ISerializable::Execute_OnLoaded(UObject* O)
{
	CheckImplements(O);
	QLX::ExecuteInterface<void>(O, USerializable::StaticClass(), FName(TEXT("OnLoaded")));
}
