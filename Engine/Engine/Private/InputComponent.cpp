#include "Components/InputComponent.h"

#include "EnginePackage.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"

IMPLEMENT_QLX_CLASS(UInputComponent, ENGINE_PACKAGE, CLASS_Transient, nullptr)
{
	Builder.Property(QLX_MEMBER(bBlockInput));
	Builder.Property(QLX_MEMBER(Priority));
	QLX_FUNCTION(GetAxisValue, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("AxisName")});
}

FInputActionBinding& UInputComponent::AddActionBinding(const FInputActionBinding& Binding)
{
	ActionBindings.Add(Binding);
	FInputActionBinding& Added = ActionBindings.Last();
	Added.Handle = NextHandle++;
	return Added;
}

void UInputComponent::RemoveActionBinding(int32 BindingIndex)
{
	if (ActionBindings.IsValidIndex(BindingIndex)) ActionBindings.RemoveAt(BindingIndex);
}

void UInputComponent::RemoveActionBindingForHandle(int32 Handle)
{
	ActionBindings.RemoveAll([Handle](const FInputActionBinding& Binding) { return Binding.Handle == Handle; });
}

void UInputComponent::ClearBindingValues()
{
	for (FInputAxisBinding& Binding : AxisBindings) Binding.AxisValue = 0.f;
}

int32 UInputComponent::RaiseAction(FName ActionName, EInputEvent KeyEvent) { return RaiseAction(ActionName, KeyEvent, false, nullptr); }

int32 UInputComponent::RaiseAction(FName ActionName, EInputEvent KeyEvent, bool bGamePaused, bool* bOutConsumed)
{
	if (bOutConsumed) *bOutConsumed = false;
	// Handlers may change the bindings; run those present now.
	TArray<FInputActionBinding> Matching;
	for (const FInputActionBinding& Binding : ActionBindings)
		if (Binding.GetActionName() == ActionName && Binding.KeyEvent == KeyEvent && (!bGamePaused || Binding.bExecuteWhenPaused)) Matching.Add(Binding);
	int32 Count = 0;
	for (const FInputActionBinding& Binding : Matching)
	{
		if (!Binding.ActionDelegate.Execute()) continue;
		++Count;
		if (bOutConsumed && Binding.bConsumeInput) *bOutConsumed = true;
	}
	return Count;
}

int32 UInputComponent::RaiseAxis(FName AxisName, float Value)
{
	TArray<FInputAxisBinding> Matching;
	for (FInputAxisBinding& Binding : AxisBindings)
	{
		if (Binding.AxisName != AxisName) continue;
		Binding.AxisValue = Value;
		Matching.Add(Binding);
	}
	int32 Count = 0;
	for (const FInputAxisBinding& Binding : Matching)
		if (Binding.AxisDelegate.Execute(Value)) ++Count;
	return Count;
}

float UInputComponent::GetAxisValue(FName AxisName) const
{
	for (const FInputAxisBinding& Binding : AxisBindings)
		if (Binding.AxisName == AxisName) return Binding.AxisValue;
	return 0.f;
}

IMPLEMENT_QLX_CLASS(UInputSettings, ENGINE_PACKAGE, CLASS_DefaultConfig, TEXT("Input"))
{
	Builder.Property(QLX_MEMBER(DefaultInputComponentClass), CPF_Config | CPF_Edit);
	Builder.Property(QLX_MEMBER(DefaultPlayerInputClass), CPF_Config | CPF_Edit);
	Builder.Property(QLX_MEMBER(ActionMappings), CPF_Config | CPF_Edit);
}

UClass* UInputSettings::GetDefaultPlayerInputClass()
{
	const UInputSettings* Settings = GetDefault<UInputSettings>();
	UClass* Class = Settings && !Settings->DefaultPlayerInputClass.IsNull() ? Settings->DefaultPlayerInputClass.LoadSynchronous() : nullptr;
	return Class ? Class : UPlayerInput::StaticClass();
}

UInputSettings* UInputSettings::GetInputSettings()
{
	return GetMutableDefault<UInputSettings>();
}

UClass* UInputSettings::GetDefaultInputComponentClass()
{
	const UInputSettings* Settings = GetDefault<UInputSettings>();
	UClass* Class = Settings && !Settings->DefaultInputComponentClass.IsNull() ? Settings->DefaultInputComponentClass.LoadSynchronous() : nullptr;
	return Class ? Class : UInputComponent::StaticClass();
}
