#include "GameFramework/PlayerInput.h"

#include "Components/InputComponent.h"
#include "EnginePackage.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"

IMPLEMENT_QLX_STRUCT(FInputActionKeyMapping, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(ActionName), CPF_Edit);
	Builder.Property(QLX_MEMBER(Key), CPF_Edit);
}

IMPLEMENT_QLX_CLASS(UPlayerInput, ENGINE_PACKAGE, CLASS_Transient, TEXT("Input")) {}

APlayerController* UPlayerInput::GetOuterAPlayerController() const { return Cast<APlayerController>(GetOuter()); }

const UPlayerInput::FKeyState* UPlayerInput::FindKeyState(const FKey& Key) const
{
	for (const FKeyState& State : KeyStates)
		if (State.Key == Key) return &State;
	return nullptr;
}

bool UPlayerInput::InputKey(const FInputKeyParams& Params)
{
	if (Params.Key.GetFName().IsNone()) return false;
	FKeyState* State = nullptr;
	for (FKeyState& Existing : KeyStates)
		if (Existing.Key == Params.Key) State = &Existing;
	if (!State)
	{
		State = &KeyStates.AddDefaulted_GetRef();
		State->Key = Params.Key;
	}
	switch (Params.Event)
	{
	case IE_Pressed:
	case IE_Repeat:
	case IE_DoubleClick:
		if (!State->bDown && State->Presses < MAX_uint16) ++State->Presses;
		State->bDown = true;
		State->Value = Params.Amount;
		break;
	case IE_Released:
		if (State->bDown && State->Releases < MAX_uint16) ++State->Releases;
		State->bDown = false;
		State->bIgnoreUntilReleased = false;
		State->Value = 0.f;
		break;
	case IE_Axis:
		State->Value = Params.Amount;
		State->bDown = Params.Amount != 0.f;
		break;
	default:
		return false;
	}
	return true;
}

bool UPlayerInput::IsKeyActuated(const FKey& Key) const
{
	const FKeyState* State = FindKeyState(Key);
	return State && !State->bIgnoreUntilReleased && (State->bDown || State->Presses > 0);
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
	const FKeyState* State = FindKeyState(Key);
	return State && State->bDown;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
	const FKeyState* State = FindKeyState(Key);
	if (!State || State->bIgnoreUntilReleased) return 0.f;
	// A press and release within one frame still counts for that frame.
	if (!State->bDown && State->Presses > 0) return 1.f;
	return State->Value;
}

bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
	const FKeyState* State = FindKeyState(Key);
	return State && State->Presses > 0;
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
	const FKeyState* State = FindKeyState(Key);
	return State && State->Releases > 0;
}

void UPlayerInput::FlushPressedKeys() { KeyStates.Reset(); }

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused)
{
	(void)DeltaTime;
	ProcessActionMappings(InputStack, bGamePaused);
	EndFrame();
}

void UPlayerInput::ProcessActionMappings(const TArray<UInputComponent*>& InputStack, bool bGamePaused)
{
	const UInputSettings* Settings = GetDefault<UInputSettings>();
	if (!Settings || Settings->ActionMappings.Num() == 0) return;
	for (const FKeyState& State : KeyStates)
	{
		if (State.Presses == 0 && State.Releases == 0) continue;
		for (const FInputActionKeyMapping& Mapping : Settings->ActionMappings)
		{
			if (Mapping.Key != State.Key) continue;
			// Presses before releases: a tap within one frame raises both.
			for (const EInputEvent Event : {IE_Pressed, IE_Released})
			{
				if ((Event == IE_Pressed ? State.Presses : State.Releases) == 0) continue;
				for (int32 Index = InputStack.Num() - 1; Index >= 0; --Index)
				{
					UInputComponent* Component = InputStack[Index];
					if (!Component) continue;
					bool bConsumed = false;
					Component->RaiseAction(Mapping.ActionName, Event, bGamePaused, &bConsumed);
					if (bConsumed || Component->bBlockInput) break;
				}
			}
		}
	}
}

void UPlayerInput::EndFrame()
{
	for (FKeyState& State : KeyStates)
	{
		State.Presses = 0;
		State.Releases = 0;
	}
}
