/*
 * Turns key values into action events once per update and runs the handlers bound to them.
 * ProcessInputStack rebuilds the mappings if the subsystem's serial has moved, evaluates each
 * mapping, merges the results per action, derives events from the change of state and only then
 * calls the input components. MappingAction runs parallel to EnhancedActionMappings and holds
 * indices into ActionInstances, with which ActionValues and ActionMappingStates are also parallel,
 * so these arrays must be rebuilt together and never while bProcessing is set.
 */
#include "EnhancedPlayerInput.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"

#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_CLASS(UEnhancedPlayerInput, ENHANCEDINPUT_PACKAGE, CLASS_Transient, TEXT("Input")) {}

namespace
{
	// Higher and Lower compare enumerator values, so they rely on None < Ongoing < Triggered.
	ETriggerState Higher(ETriggerState A, ETriggerState B) { return A > B ? A : B; }
	ETriggerState Lower(ETriggerState A, ETriggerState B) { return A < B ? A : B; }

	// Derives the events from two successive states. Dropping to None is Canceled from Ongoing but
	// Completed from Triggered. Only the step from None to Triggered raises two flags, so a
	// handler waiting for Started is not skipped when a trigger fires at once.
	ETriggerEvent EventsOf(ETriggerState Last, ETriggerState Now)
	{
		switch (Last)
		{
		case ETriggerState::None:
			if (Now == ETriggerState::Ongoing) return ETriggerEvent::Started;
			if (Now == ETriggerState::Triggered) return ETriggerEvent::Started | ETriggerEvent::Triggered;
			return ETriggerEvent::None;
		case ETriggerState::Ongoing:
			if (Now == ETriggerState::None) return ETriggerEvent::Canceled;
			return Now == ETriggerState::Ongoing ? ETriggerEvent::Ongoing : ETriggerEvent::Triggered;
		case ETriggerState::Triggered:
			if (Now == ETriggerState::None) return ETriggerEvent::Completed;
			return Now == ETriggerState::Ongoing ? ETriggerEvent::Ongoing : ETriggerEvent::Triggered;
		}
		return ETriggerEvent::None;
	}

	// Each player evaluates its own copies of authored triggers, which keep state.
	void CopyTriggers(TArray<UInputTrigger*>& Triggers, UObject* Outer)
	{
		for (UInputTrigger*& Trigger : Triggers)
			if (Trigger) Trigger = Cast<UInputTrigger>(StaticDuplicateObject(Trigger, Outer));
		// Empty entries must go: ProcessInputStack takes a non-empty array to mean that there are
		// triggers to evaluate.
		Triggers.RemoveAll([](const UInputTrigger* Trigger) { return Trigger == nullptr; });
	}
}

UEnhancedInputLocalPlayerSubsystem* UEnhancedPlayerInput::GetSubsystem() const
{
	const APlayerController* PC = GetOuterAPlayerController();
	return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC ? PC->GetLocalPlayer() : nullptr);
}

float UEnhancedPlayerInput::GetRealTimeSeconds() const
{
	const APlayerController* PC = GetOuterAPlayerController();
	const UWorld* World = PC ? PC->GetWorld() : nullptr;
	return World ? World->GetRealTimeSeconds() : 0.f;
}

const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(const UInputAction* Action) const
{
	// The pointer leads into ActionInstances, so it must not be kept across a rebuild. An action
	// without an applied mapping yields null.
	for (const FInputActionInstance& Instance : ActionInstances)
		if (Instance.SourceAction == Action) return &Instance;
	return nullptr;
}

void UEnhancedPlayerInput::RebuildControlMappings()
{
	UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem();
	// Handlers run while references into these arrays are held, so a rebuild asked for by one is
	// refused. BuiltSerial stays old, and the next ProcessInputStack does the work.
	if (!Subsystem || bProcessing) return;
	BuiltSerial = Subsystem->GetMappingsSerial();

	// An action keeps its state (and trigger copies) across a rebuild.
	TArray<FInputActionInstance> OldInstances = MoveTemp(ActionInstances);
	ActionInstances.Reset();
	Subsystem->BuildAppliedMappings(EnhancedActionMappings);
	MappingAction.Reset();
	// Several mappings can share one action instance: W and S mapped to one action and Space to
	// another give MappingAction 0, 0, 1 and two instances.
	for (FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		// The mappings arrive with pointers to the authored triggers. Their copies are made afresh
		// on each rebuild, so unlike an action's own triggers they do not carry state over.
		CopyTriggers(Mapping.Triggers, this);
		int32 Found = ActionInstances.IndexOfByPredicate([&Mapping](const FInputActionInstance& I) { return I.SourceAction == Mapping.Action; });
		if (Found == INDEX_NONE)
		{
			const int32 Old = OldInstances.IndexOfByPredicate([&Mapping](const FInputActionInstance& I) { return I.SourceAction == Mapping.Action; });
			if (Old != INDEX_NONE)
				Found = ActionInstances.Add(MoveTemp(OldInstances[Old]));
			else
			{
				FInputActionInstance Instance;
				Instance.SourceAction = Mapping.Action;
				Instance.Value = FInputActionValue(Mapping.Action->ValueType, 0.f);
				Instance.Triggers = Mapping.Action->Triggers;
				CopyTriggers(Instance.Triggers, this);
				Found = ActionInstances.Add(MoveTemp(Instance));
			}
		}
		MappingAction.Add(Found);
	}
	ActionValues.SetNum(ActionInstances.Num());
	ActionMappingStates.SetNum(ActionInstances.Num());

	// Keys held from before (not pressed in the frame being processed) wait for their release.
	if (Subsystem->ShouldIgnorePressedKeysOnRebuild())
		for (FKeyState& State : KeyStates)
			if (State.bDown && State.Presses == 0) State.bIgnoreUntilReleased = true;
	// The request holds for one rebuild; the early return above leaves it set for the postponed
	// one.
	Subsystem->ClearIgnorePressedKeysOnRebuild();
}

// Combines a trigger list into one state. A triggered blocker gives None; otherwise one explicit
// trigger, if there are any, and all implicit ones must be Triggered. An explicit trigger at
// Triggered beside an implicit one at None gives Ongoing. With neither kind present the value
// decides, from a magnitude of 0.5 up (0.25 squared).
ETriggerState UEnhancedPlayerInput::EvaluateTriggers(const TArray<UInputTrigger*>& Triggers, const FInputActionValue& Value, float DeltaTime) const
{
	bool bFoundExplicit = false, bAnyExplicitTriggered = false, bFoundImplicit = false, bAllImplicitsTriggered = true, bBlocked = false;
	ETriggerState Highest = ETriggerState::None;
	for (UInputTrigger* Trigger : Triggers)
	{
		if (!Trigger) continue;
		const ETriggerState State = Trigger->UpdateState(this, Value, DeltaTime);
		// Stored after UpdateState, since the pressed and released triggers compare the new value
		// with the previous one. There is no early exit for a blocker, so the remaining triggers
		// keep their state current.
		Trigger->LastValue = Value;
		switch (Trigger->GetTriggerType())
		{
		case ETriggerType::Explicit:
			bFoundExplicit = true;
			bAnyExplicitTriggered |= State == ETriggerState::Triggered;
			Highest = Higher(Highest, State);
			break;
		case ETriggerType::Implicit:
			bFoundImplicit = true;
			bAllImplicitsTriggered &= State == ETriggerState::Triggered;
			Highest = Higher(Highest, State);
			break;
		case ETriggerType::Blocker:
			bBlocked |= State == ETriggerState::Triggered;
			break;
		}
	}
	if (bBlocked) return ETriggerState::None;
	// Only blockers (or nothing): the key's own actuation decides.
	if (!bFoundExplicit && !bFoundImplicit) return Value.GetMagnitudeSq() >= 0.25f ? ETriggerState::Triggered : ETriggerState::None;
	if ((!bFoundExplicit || bAnyExplicitTriggered) && bAllImplicitsTriggered) return ETriggerState::Triggered;
	// Part of the condition is met: on the way.
	return Highest == ETriggerState::Triggered ? ETriggerState::Ongoing : Highest;
}

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused)
{
	// Has to come before bProcessing is set, or the rebuild would be refused.
	if (UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem(); Subsystem && Subsystem->GetMappingsSerial() != BuiltSerial)
		RebuildControlMappings();
	bProcessing = true;

	for (int32 Index = 0; Index < ActionInstances.Num(); ++Index)
	{
		ActionValues[Index] = FInputActionValue(ActionInstances[Index].SourceAction->ValueType, 0.f);
		ActionMappingStates[Index] = ETriggerState::None;
	}
	for (int32 Index = 0; Index < EnhancedActionMappings.Num(); ++Index)
	{
		const FEnhancedActionKeyMapping& Mapping = EnhancedActionMappings[Index];
		const int32 ActionIndex = MappingAction[Index];
		const FInputActionValue Value(Mapping.Action->ValueType, GetKeyValue(Mapping.Key));
		const bool bActionHasTriggers = ActionInstances[ActionIndex].Triggers.Num() > 0;
		ETriggerState State;
		if (Mapping.Triggers.Num() > 0)
			State = EvaluateTriggers(Mapping.Triggers, Value, DeltaTime);
		else
			// Without triggers of its own a mapping passes its key on: held is
			// Triggered when the action has no triggers; otherwise the action's decide.
			State = bActionHasTriggers ? ETriggerState::Triggered : EvaluateTriggers(Mapping.Triggers, Value, DeltaTime);
		// Any one mapping can drive the action: the highest state among its keys counts.
		ActionMappingStates[ActionIndex] = Higher(ActionMappingStates[ActionIndex], State);
		// Values are not summed; the largest magnitude wins and the earlier mapping keeps a tie.
		// Keys reading 0.4 and -0.8 give a one-axis action -0.8.
		if (Value.GetMagnitudeSq() > ActionValues[ActionIndex].GetMagnitudeSq()) ActionValues[ActionIndex] = Value;
	}

	for (int32 Index = 0; Index < ActionInstances.Num(); ++Index)
	{
		FInputActionInstance& Instance = ActionInstances[Index];
		Instance.Value = ActionValues[Index];
		ETriggerState State = ActionMappingStates[Index];
		// Mapping and action must both agree, so the lower state wins. The action's triggers run
		// even when the mappings are at None, which lets a released trigger see the value drop.
		if (Instance.Triggers.Num() > 0) State = Lower(State, EvaluateTriggers(Instance.Triggers, Instance.Value, DeltaTime));
		Instance.TriggerEvent = EventsOf(Instance.LastTriggerState, State);
		Instance.LastTriggerState = State;
		// With updates of 0.02 s and states Ongoing, Triggered, Triggered, this time reaches 0.06
		// and the triggered time 0.04; a None state resets both.
		Instance.ElapsedProcessedTime = State != ETriggerState::None ? Instance.ElapsedProcessedTime + DeltaTime : 0.f;
		Instance.ElapsedTriggeredTime = State == ETriggerState::Triggered ? Instance.ElapsedTriggeredTime + DeltaTime : 0.f;
	}

	// Handlers, action by action, the top of the stack first.
	for (int32 Index = 0; Index < ActionInstances.Num(); ++Index)
	{
		const FInputActionInstance& Instance = ActionInstances[Index];
		if (Instance.TriggerEvent == ETriggerEvent::None) continue;
		// Only the handlers are skipped while paused. The state has already advanced above, so the
		// skipped event is not delivered later.
		if (bGamePaused && !Instance.SourceAction->bTriggerWhenPaused) continue;
		for (int32 Component = InputStack.Num() - 1; Component >= 0; --Component)
		{
			UInputComponent* Input = InputStack[Component];
			if (UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(Input)) Enhanced->ExecuteBindings(Instance);
			// A blocking component still runs its own handlers, then hides the action from those
			// below it in the stack.
			if (Input && Input->bBlockInput) break;
		}
	}

	// Cleared before the classic name bindings run, so a forced rebuild requested from there is no
	// longer refused.
	bProcessing = false;
	ProcessActionMappings(InputStack, bGamePaused);
	EndFrame();
}

void UEnhancedPlayerInput::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// Reports the actions and the trigger copies to the collector; having this object as their
	// outer would not by itself keep the copies alive.
	for (FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		Collector.AddReferencedObject(Mapping.Action, this);
		Collector.AddReferencedObjects(Mapping.Triggers, this);
	}
	for (FInputActionInstance& Instance : ActionInstances)
	{
		Collector.AddReferencedObject(Instance.SourceAction, this);
		Collector.AddReferencedObjects(Instance.Triggers, this);
	}
}
