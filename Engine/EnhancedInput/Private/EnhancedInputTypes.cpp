/*
 * Registers the module's enums, structs and classes with reflection and holds the code of the
 * triggers, the mapping context's edits and the input component. A trigger turns an input value
 * into a trigger state; UEnhancedPlayerInput combines those states into events and hands each
 * action instance to UEnhancedInputComponent::ExecuteBindings, which runs the matching handlers.
 * Handlers may bind and unbind while they run, so the component keeps its main list at a fixed
 * size meanwhile: removals only zero a handle, additions wait in PendingBindings, and
 * FinishExecuting applies both.
 */
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, EnhancedInput)

IMPLEMENT_QLX_ENUM(EInputActionValueType, ENHANCEDINPUT_PACKAGE)
{
	QLX_ENUM_VALUE(Boolean);
	QLX_ENUM_VALUE(Axis1D);
	QLX_ENUM_VALUE(Axis2D);
	QLX_ENUM_VALUE(Axis3D);
}

IMPLEMENT_QLX_ENUM(ETriggerState, ENHANCEDINPUT_PACKAGE)
{
	QLX_ENUM_VALUE(None);
	QLX_ENUM_VALUE(Ongoing);
	QLX_ENUM_VALUE(Triggered);
}

IMPLEMENT_QLX_ENUM(ETriggerEvent, ENHANCEDINPUT_PACKAGE)
{
	QLX_ENUM_VALUE(None);
	QLX_ENUM_VALUE(Triggered);
	QLX_ENUM_VALUE(Started);
	QLX_ENUM_VALUE(Ongoing);
	QLX_ENUM_VALUE(Canceled);
	QLX_ENUM_VALUE(Completed);
}

IMPLEMENT_QLX_ENUM(ETriggerType, ENHANCEDINPUT_PACKAGE)
{
	QLX_ENUM_VALUE(Explicit);
	QLX_ENUM_VALUE(Implicit);
	QLX_ENUM_VALUE(Blocker);
}

IMPLEMENT_QLX_STRUCT(FInputActionValue, ENHANCEDINPUT_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Value), CPF_Transient);
	Builder.Property(QLX_MEMBER(ValueType), CPF_Transient);
}

// --- Triggers -------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UInputTrigger, ENHANCEDINPUT_PACKAGE, CLASS_Abstract | CLASS_EditInlineNew | CLASS_Config, TEXT("Input"))
{
	Builder.Property(QLX_MEMBER(ActuationThreshold), CPF_Edit | CPF_BlueprintVisible);
	// UEnhancedPlayerInput::EvaluateTriggers stores the value here after UpdateState, so during an
	// update this still holds the value of the one before.
	Builder.Property(QLX_MEMBER(LastValue), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

// Uses no memory of earlier updates: Triggered for as long as the value is actuated, None
// otherwise.
ETriggerState UInputTrigger::UpdateState_Implementation(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

IMPLEMENT_QLX_CLASS(UInputTriggerDown, ENHANCEDINPUT_PACKAGE, CLASS_EditInlineNew, nullptr) {}
IMPLEMENT_QLX_CLASS(UInputTriggerPressed, ENHANCEDINPUT_PACKAGE, CLASS_EditInlineNew, nullptr) {}
IMPLEMENT_QLX_CLASS(UInputTriggerReleased, ENHANCEDINPUT_PACKAGE, CLASS_EditInlineNew, nullptr) {}

// Fires on the rising edge only. If 1 is actuated and 0 is not, values of 0, 1, 1 on successive
// updates give None, Triggered, None; the value must drop out of actuation before this fires
// again.
ETriggerState UInputTriggerPressed::UpdateState_Implementation(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	return IsActuated(ModifiedValue) && !IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

// Ongoing while held, then Triggered for the one update in which the value drops. Values of 0, 1,
// 1, 0, 0 give None, Ongoing, Ongoing, Triggered, None, which the player input reports as Started,
// Ongoing, Triggered, Completed when this is the only trigger.
ETriggerState UInputTriggerReleased::UpdateState_Implementation(const UEnhancedPlayerInput*, FInputActionValue ModifiedValue, float)
{
	if (IsActuated(ModifiedValue)) return ETriggerState::Ongoing;
	return IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

// --- Actions and mapping contexts -----------------------------------------------------------

IMPLEMENT_QLX_CLASS(UInputAction, ENHANCEDINPUT_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bConsumeInput), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bTriggerWhenPaused), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(ValueType), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(Triggers), CPF_Edit | CPF_InstancedReference | CPF_ExportObject);
}

IMPLEMENT_QLX_STRUCT(FInputActionInstance, ENHANCEDINPUT_PACKAGE)
{
	Builder.Property(QLX_MEMBER(SourceAction), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(TriggerEvent), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(LastTriggerState), CPF_Transient);
	Builder.Property(QLX_MEMBER(Value), CPF_Transient);
	Builder.Property(QLX_MEMBER(ElapsedProcessedTime), CPF_Transient);
	Builder.Property(QLX_MEMBER(ElapsedTriggeredTime), CPF_Transient);
	Builder.Property(QLX_MEMBER(Triggers), CPF_Transient);
}

IMPLEMENT_QLX_STRUCT(FPlayerMappableKeyOptions, ENHANCEDINPUT_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Name), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(DisplayName), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(DisplayCategory), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FEnhancedActionKeyMapping, ENHANCEDINPUT_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Action), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(Key), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bIsPlayerMappable), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(PlayerMappableOptions), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(Triggers), CPF_Edit | CPF_InstancedReference | CPF_ExportObject);
}

IMPLEMENT_QLX_CLASS(UInputMappingContext, ENHANCEDINPUT_PACKAGE, CLASS_Config, TEXT("Input"))
{
	Builder.Property(QLX_MEMBER(Mappings), CPF_Config | CPF_Edit);
}

// Adds without looking for an existing entry, so a pair mapped twice is listed twice. The
// reference points into Mappings and lasts until that array next changes. No rebuild is requested
// here; a player input already built from this context keeps its own copies until its next
// rebuild.
FEnhancedActionKeyMapping& UInputMappingContext::MapKey(UInputAction* Action, FKey ToKey)
{
	return Mappings.Add_GetRef(FEnhancedActionKeyMapping(Action, ToKey));
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
	// Removes the first match only; a pair mapped twice needs a second call.
	const int32 Index = Mappings.IndexOfByPredicate([&](const FEnhancedActionKeyMapping& M) { return M.Action == Action && M.Key == Key; });
	if (Index != INDEX_NONE) Mappings.RemoveAt(Index);
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
	Mappings.RemoveAll([Action](const FEnhancedActionKeyMapping& M) { return M.Action == Action; });
}

// --- Input component ------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UEnhancedInputComponent, ENHANCEDINPUT_PACKAGE, CLASS_Transient, nullptr) {}

// Runs at most one delegate. BindAction fills just one, chosen by the handler's signature, and
// nothing runs if none is bound.
void FEnhancedInputActionEventBinding::Execute(const FInputActionInstance& Instance) const
{
	if (Plain.IsBound())
		Plain.Execute();
	else if (WithValue.IsBound())
		WithValue.Execute(Instance.GetValue());
	else if (WithInstance.IsBound())
		WithInstance.Execute(Instance);
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent)
{
	// A handler may bind while ExecuteBindings holds a reference into the main list. Growing that
	// list could move its elements, so the new binding waits in PendingBindings.
	TArray<FEnhancedInputActionEventBinding>& Target = ExecutingDepth > 0 ? PendingBindings : EnhancedActionEventBindings;
	FEnhancedInputActionEventBinding& Binding = Target.AddDefaulted_GetRef();
	Binding.Action = Action;
	Binding.TriggerEvent = TriggerEvent;
	// Handles start at 1, which leaves 0 free to mark a removed entry.
	Binding.Handle = NextBindingHandle++;
	return Binding;
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
	// Zero marks entries removed during execution, so it must not match one of them.
	if (Handle == 0) return false;
	for (TArray<FEnhancedInputActionEventBinding>* List : {&EnhancedActionEventBindings, &PendingBindings})
	{
		for (int32 Index = 0; Index < List->Num(); ++Index)
		{
			if ((*List)[Index].Handle != Handle) continue;
			// While handlers run, the entry stays (its handler may be running) and is dropped after.
			if (ExecutingDepth > 0 && List == &EnhancedActionEventBindings)
				(*List)[Index].Handle = 0;
			else
				List->RemoveAt(Index);
			return true;
		}
	}
	return false;
}

void UEnhancedInputComponent::ClearActionEventBindings()
{
	PendingBindings.Empty();
	if (ExecutingDepth == 0)
	{
		EnhancedActionEventBindings.Empty();
		return;
	}
	// The entries stay in place for the loop in ExecuteBindings, which skips handle 0;
	// FinishExecuting drops them afterwards.
	for (FEnhancedInputActionEventBinding& Binding : EnhancedActionEventBindings) Binding.Handle = 0;
}

void UEnhancedInputComponent::ClearBindingsForObject(UObject* Owner)
{
	// Handles are gathered first because RemoveBindingByHandle may shift the list being walked.
	TArray<uint32> Handles;
	for (const FEnhancedInputActionEventBinding& Binding : EnhancedActionEventBindings)
	{
		const bool bOwned = (Binding.Plain.IsBound() && Binding.Plain.IsBoundToObject(Owner)) ||
							(Binding.WithValue.IsBound() && Binding.WithValue.IsBoundToObject(Owner)) ||
							(Binding.WithInstance.IsBound() && Binding.WithInstance.IsBoundToObject(Owner));
		if (bOwned) Handles.Add(Binding.Handle);
	}
	for (const uint32 Handle : Handles) RemoveBindingByHandle(Handle);
}

int32 UEnhancedInputComponent::ExecuteBindings(const FInputActionInstance& Instance)
{
	const ETriggerEvent Events = Instance.GetTriggerEvent();
	if (Events == ETriggerEvent::None || EnhancedActionEventBindings.Num() == 0) return 0;
	int32 Count = 0;
	// Counts nested calls: a handler may itself reach ExecuteBindings on this component, and the
	// main list may change size only once the outermost call is done.
	++ExecutingDepth;
	// Events is a set of flags. An action going straight from None to Triggered carries both
	// Started and Triggered, so its Started handlers all run before its Triggered ones.
	for (const ETriggerEvent Event : {ETriggerEvent::Started, ETriggerEvent::Ongoing, ETriggerEvent::Triggered, ETriggerEvent::Canceled, ETriggerEvent::Completed})
	{
		if (!EnumHasAnyFlags(Events, Event)) continue;
		// The list does not grow or shrink while handlers run (see AddBinding, RemoveBindingByHandle).
		for (int32 Index = 0; Index < EnhancedActionEventBindings.Num(); ++Index)
		{
			const FEnhancedInputActionEventBinding& Binding = EnhancedActionEventBindings[Index];
			// Tested when each entry's turn comes, because an earlier handler may have removed
			// this one or destroyed its object.
			if (Binding.Handle == 0 || Binding.TriggerEvent != Event || Binding.Action != Instance.GetSourceAction() || !Binding.IsBound()) continue;
			Binding.Execute(Instance);
			++Count;
		}
	}
	if (--ExecutingDepth == 0) FinishExecuting();
	return Count;
}

void UEnhancedInputComponent::FinishExecuting()
{
	// Removed entries go first, then pending ones are appended in the order they were bound,
	// behind the older ones.
	EnhancedActionEventBindings.RemoveAll([](const FEnhancedInputActionEventBinding& Binding) { return Binding.Handle == 0; });
	if (PendingBindings.Num() == 0) return;
	for (FEnhancedInputActionEventBinding& Binding : PendingBindings) EnhancedActionEventBindings.Add(MoveTemp(Binding));
	PendingBindings.Reset();
}
