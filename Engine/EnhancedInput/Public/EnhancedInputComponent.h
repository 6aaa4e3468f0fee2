#pragma once

#include "Components/InputComponent.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "InputAction.h"

#include <type_traits>

// One handler of one action's event. The handler takes nothing but its
// payload, or the action's value, or the action's instance (then the payload).
// Handlers bound to an object hold it weakly.
struct FEnhancedInputActionEventBinding
{
	const UInputAction* GetAction() const { return Action; }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	uint32 GetHandle() const { return Handle; }
	bool IsBound() const { return Plain.IsBound() || WithValue.IsBound() || WithInstance.IsBound(); }
	void Execute(const FInputActionInstance& Instance) const;

private:
	friend class UEnhancedInputComponent;
	const UInputAction* Action = nullptr;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	uint32 Handle = 0;
	TDelegate<void()> Plain;
	TDelegate<void(const FInputActionValue&)> WithValue;
	TDelegate<void(const FInputActionInstance&)> WithInstance;
};

// An input component whose handlers are bound to input actions and their
// trigger events; the classic name bindings of UInputComponent stay usable.
// UEnhancedPlayerInput runs the handlers.
class UEnhancedInputComponent : public UInputComponent
{
	DECLARE_CLASS_BODY(UEnhancedInputComponent, UInputComponent)
public:
	UEnhancedInputComponent() = default;

	// Runs Func on Object for each update that raises TriggerEvent on Action:
	//   void F(Payload...), void F(const FInputActionValue&, Payload...) or
	//   void F(const FInputActionInstance&, Payload...).
	template <class UserClass, typename MethodType, typename... VarTypes>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, MethodType Func,
											   VarTypes&&... Vars)
	{
		FEnhancedInputActionEventBinding& Binding = AddBinding(Action, TriggerEvent);
		if constexpr (std::is_invocable_v<MethodType, UserClass*, std::decay_t<VarTypes>&...>)
			Binding.Plain.BindUObject(Object, Func, std::forward<VarTypes>(Vars)...);
		else if constexpr (std::is_invocable_v<MethodType, UserClass*, const FInputActionValue&, std::decay_t<VarTypes>&...>)
			Binding.WithValue.BindUObject(Object, Func, std::forward<VarTypes>(Vars)...);
		else
			Binding.WithInstance.BindUObject(Object, Func, std::forward<VarTypes>(Vars)...);
		return Binding;
	}

	const TArray<FEnhancedInputActionEventBinding>& GetActionEventBindings() const { return EnhancedActionEventBindings; }
	bool RemoveBindingByHandle(uint32 Handle);
	void ClearActionEventBindings();
	void ClearBindingsForObject(UObject* Owner);

	// Runs the handlers bound to the instance's action for each event of this
	// update, in the order Started, Ongoing, Triggered, Canceled, Completed;
	// the number run. Handlers may bind and remove: bindings made meanwhile
	// take part from the next update, removed ones stop at once.
	int32 ExecuteBindings(const FInputActionInstance& Instance);

private:
	FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent);
	void FinishExecuting();

	// Invariant: outside ExecuteBindings, no binding has Handle 0 and
	// PendingBindings is empty.
	TArray<FEnhancedInputActionEventBinding> EnhancedActionEventBindings;
	TArray<FEnhancedInputActionEventBinding> PendingBindings;
	uint32 NextBindingHandle = 1;
	int32 ExecutingDepth = 0;
};
