#pragma once

#include "Components/ActorComponent.h"

DECLARE_DELEGATE(FInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FInputAxisHandlerSignature, float);

// The delegate of an action binding; set it through GetDelegateForManualSet.
struct FInputActionUnifiedDelegate
{
	FInputActionHandlerSignature& GetDelegateForManualSet() { return Delegate; }
	template <class UserClass, typename MethodType>
	void BindDelegate(UserClass* Object, MethodType Func)
	{
		Delegate.BindUObject(Object, Func);
	}
	bool IsBound() const { return Delegate.IsBound(); }
	bool Execute() const { return Delegate.ExecuteIfBound(); }
	void Unbind() { Delegate.Unbind(); }

private:
	FInputActionHandlerSignature Delegate;
};

struct FInputAxisUnifiedDelegate
{
	FInputAxisHandlerSignature& GetDelegateForManualSet() { return Delegate; }
	template <class UserClass, typename MethodType>
	void BindDelegate(UserClass* Object, MethodType Func)
	{
		Delegate.BindUObject(Object, Func);
	}
	bool IsBound() const { return Delegate.IsBound(); }
	bool Execute(float Value) const { return Delegate.ExecuteIfBound(Value); }
	void Unbind() { Delegate.Unbind(); }

private:
	FInputAxisHandlerSignature Delegate;
};

struct FInputActionBinding
{
	FInputActionBinding() = default;
	FInputActionBinding(FName InActionName, EInputEvent InKeyEvent) : KeyEvent(InKeyEvent), ActionName(InActionName) {}

	FName GetActionName() const { return ActionName; }
	int32 GetHandle() const { return Handle; }

	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	TEnumAsByte<EInputEvent> KeyEvent = IE_Pressed;
	FInputActionUnifiedDelegate ActionDelegate;

private:
	friend class UInputComponent;
	FName ActionName;
	int32 Handle = INDEX_NONE;
};

struct FInputAxisBinding
{
	FInputAxisBinding() = default;
	explicit FInputAxisBinding(FName InAxisName) : AxisName(InAxisName) {}

	FName AxisName;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	FInputAxisUnifiedDelegate AxisDelegate;
	// The value last given to the binding.
	float AxisValue = 0.f;
};

// The bindings of input actions and axes to handlers. Stands in for the
// engine's input stack, which a headless server does not have: nothing
// reads devices; the handlers run when something raises an action or axis
// by name (a client's input, a test).
class UInputComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UInputComponent, UActorComponent)
public:
	UInputComponent() = default;

	FInputActionBinding& AddActionBinding(const FInputActionBinding& Binding);
	template <class UserClass, typename MethodType>
	FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object, MethodType Func)
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		Binding.ActionDelegate.BindDelegate(Object, Func);
		return AddActionBinding(Binding);
	}
	template <class UserClass, typename MethodType>
	FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, MethodType Func)
	{
		FInputAxisBinding Binding(AxisName);
		Binding.AxisDelegate.BindDelegate(Object, Func);
		AxisBindings.Add(Binding);
		return AxisBindings.Last();
	}
	FInputAxisBinding& BindAxis(FName AxisName)
	{
		AxisBindings.Add(FInputAxisBinding(AxisName));
		return AxisBindings.Last();
	}
	void RemoveActionBinding(int32 BindingIndex);
	void RemoveActionBindingForHandle(int32 Handle);
	void ClearActionBindings() { ActionBindings.Empty(); }
	void ClearBindingValues();

	int32 GetNumActionBindings() const { return ActionBindings.Num(); }
	FInputActionBinding& GetActionBinding(int32 BindingIndex) { return ActionBindings[BindingIndex]; }
	bool HasBindings() const { return ActionBindings.Num() > 0 || AxisBindings.Num() > 0; }

	// Runs the handlers bound to the action for that event; the number run.
	int32 RaiseAction(FName ActionName, EInputEvent KeyEvent);
	// The same as the player input raises it: while paused only bindings with
	// bExecuteWhenPaused run; bOutConsumed tells whether one that ran consumes input.
	int32 RaiseAction(FName ActionName, EInputEvent KeyEvent, bool bGamePaused, bool* bOutConsumed);
	// Gives Value to the handlers of the axis; the number run.
	int32 RaiseAxis(FName AxisName, float Value);
	float GetAxisValue(FName AxisName) const;

	TArray<FInputAxisBinding> AxisBindings;
	bool bBlockInput = false;
	int32 Priority = 0;

protected:
	TArray<FInputActionBinding> ActionBindings;
	int32 NextHandle = 1;
};
