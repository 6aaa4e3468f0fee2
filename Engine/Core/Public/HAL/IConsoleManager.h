#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Function.h"

#include <atomic>
#include <mutex>
#include <type_traits>

// Flags of a console object, and in the top byte who set a variable last. A set is
// accepted only from a source of the same or a higher priority than the last one.
enum EConsoleVariableFlags : uint32
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	// Not settable from console input.
	ECVF_ReadOnly = 0x4,
	ECVF_Unregistered = 0x8,
	ECVF_CreatedFromIni = 0x10,
	ECVF_RenderThreadSafe = 0x20,
	ECVF_Scalability = 0x40,
	ECVF_ScalabilityGroup = 0x80,

	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByDeviceProfile = 0x05000000,
	ECVF_SetByConsoleVariablesIni = 0x06000000,
	ECVF_SetByCommandline = 0x07000000,
	ECVF_SetByCode = 0x08000000,
	ECVF_SetByConsole = 0x09000000,
};

// "Code", "Console", ... for a SetBy value.
const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy);

class IConsoleVariable;
class IConsoleCommand;
class IConsoleObject;

DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);
DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
using FConsoleObjectVisitor = TFunction<void(const TCHAR* Name, IConsoleObject* Object)>;

// A variable's value, readable from any thread. There is no render thread, so the
// game-thread and render-thread values are the same.
template <class T>
class TConsoleVariableData
{
public:
	explicit TConsoleVariableData(const T& InDefaultValue) : Value(InDefaultValue) {}

	T GetValueOnGameThread() const { return Value.load(std::memory_order_relaxed); }
	T GetValueOnRenderThread() const { return Value.load(std::memory_order_relaxed); }
	T GetValueOnAnyThread(bool /*bForceGameThread*/ = false) const { return Value.load(std::memory_order_relaxed); }
	void SetValue(const T& InValue) { Value.store(InValue, std::memory_order_relaxed); }

private:
	std::atomic<T> Value;
};

template <>
class TConsoleVariableData<FString>
{
public:
	explicit TConsoleVariableData(const FString& InDefaultValue) : Value(InDefaultValue) {}

	FString GetValueOnGameThread() const { return GetValueOnAnyThread(); }
	FString GetValueOnRenderThread() const { return GetValueOnAnyThread(); }
	FString GetValueOnAnyThread(bool /*bForceGameThread*/ = false) const
	{
		std::lock_guard Lock(Mutex);
		return Value;
	}
	void SetValue(const FString& InValue)
	{
		std::lock_guard Lock(Mutex);
		Value = InValue;
	}

private:
	mutable std::mutex Mutex;
	FString Value;
};

class IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual void SetFlags(const EConsoleVariableFlags Value) = 0;
	bool TestFlags(const EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }
	void ClearFlags(const EConsoleVariableFlags Value) { SetFlags(EConsoleVariableFlags(GetFlags() & ~Value)); }

	virtual IConsoleVariable* AsVariable() { return nullptr; }
	virtual IConsoleCommand* AsCommand() { return nullptr; }
};

class IConsoleVariable : public IConsoleObject
{
public:
	// Text is read by the variable's type: numbers as the C runtime reads them, and
	// True/Yes/On, False/No/Off as 1 and 0. Ignored (with a warning) when SetBy is of a
	// lower priority than the last set. Change callbacks run after every accepted set.
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*InValue, SetBy); }
	void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(InValue ? TEXT("1") : TEXT("0"), SetBy); }
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::SanitizeFloat(InValue), SetBy); }

	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	virtual bool GetBool() const = 0;

	// The value holder when the variable is of that type (not for references), else nullptr.
	virtual TConsoleVariableData<int32>* AsVariableInt() { return nullptr; }
	virtual TConsoleVariableData<float>* AsVariableFloat() { return nullptr; }
	virtual TConsoleVariableData<bool>* AsVariableBool() { return nullptr; }
	virtual TConsoleVariableData<FString>* AsVariableString() { return nullptr; }

	// One callback replaced by each call; OnChangedDelegate holds any number more.
	virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
	virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;
};

class IConsoleCommand : public IConsoleObject
{
public:
	virtual bool Execute(const TArray<FString>& Args) = 0;
};

// Every console variable and command, by name without regard to case. Thread-safe
// registry; values may be read from any thread, and are set on the game thread.
class IConsoleManager
{
public:
	static IConsoleManager& Get();

	// A name that is already taken returns the object holding it (with an error when its
	// kind differs, then nullptr); each registration needs its own unregistration.
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
	{
		return RegisterConsoleVariable(Name, FString(DefaultValue), Help, Flags);
	}
	// Variables that read and write the caller's storage, which must outlive them.
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;

	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;

	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	TConsoleVariableData<int32>* FindTConsoleVariableDataInt(const TCHAR* Name) const
	{
		IConsoleVariable* Variable = FindConsoleVariable(Name);
		return Variable ? Variable->AsVariableInt() : nullptr;
	}
	TConsoleVariableData<float>* FindTConsoleVariableDataFloat(const TCHAR* Name) const
	{
		IConsoleVariable* Variable = FindConsoleVariable(Name);
		return Variable ? Variable->AsVariableFloat() : nullptr;
	}
	virtual bool IsNameRegistered(const TCHAR* Name) const = 0;
	// Visits, in registration order, the objects whose name starts with the prefix (any case).
	virtual void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith = TEXT("")) const = 0;

	// One line of console input: "Name Value" sets a variable (as the console), "Name" logs
	// its value, "Name ?" its help, and "Name Args..." runs a command with its
	// blank-separated (quotable) arguments. False when the name is not registered.
	virtual bool ProcessCommand(const TCHAR* Input) = 0;
	bool ProcessUserConsoleInput(const TCHAR* Input) { return ProcessCommand(Input); }

protected:
	virtual ~IConsoleManager() = default;
};

// Sets the console variable named by each key of a config section (IniFilename is a
// branch name such as GEngineIni, or a path) to the key's value, with the priority
// SetBy (an ECVF_SetBy value). A key that names no variable is skipped with a warning.
void ApplyCVarSettingsFromIni(const TCHAR* InSectionBaseName, const TCHAR* InIniFilename, uint32 SetBy);

// Base of the objects that register a console object for their own lifetime.
class FAutoConsoleObject
{
public:
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

	IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }

protected:
	explicit FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget) { check(Target); }
	~FAutoConsoleObject() { IConsoleManager::Get().UnregisterConsoleObject(Target, false); }

	IConsoleObject* Target;
};

template <class T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
	static_assert(std::is_same_v<T, int32> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, FString>,
		"Console variables hold int32, float, bool or FString");

public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
		Data = FindData(*AsVariable());
		check(Data);
	}
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback,
		uint32 Flags = ECVF_Default)
		: TAutoConsoleVariable(Name, DefaultValue, Help, Flags)
	{
		AsVariable()->SetOnChangedCallback(Callback);
	}

	T GetValueOnGameThread() const { return Data->GetValueOnGameThread(); }
	T GetValueOnRenderThread() const { return Data->GetValueOnRenderThread(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Data->GetValueOnAnyThread(bForceGameThread); }

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }

private:
	static TConsoleVariableData<T>* FindData(IConsoleVariable& Variable)
	{
		if constexpr (std::is_same_v<T, int32>) return Variable.AsVariableInt();
		else if constexpr (std::is_same_v<T, float>) return Variable.AsVariableFloat();
		else if constexpr (std::is_same_v<T, bool>) return Variable.AsVariableBool();
		else return Variable.AsVariableString();
	}

	TConsoleVariableData<T>* Data = nullptr;
};

// A console variable of the type of its default value.
class FAutoConsoleVariable : public FAutoConsoleObject
{
public:
	FAutoConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}
	FAutoConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}
	FAutoConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}
	FAutoConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }
};

// A console variable over the caller's own storage, which must outlive it.
class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
	FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }
};

// A console command for the object's lifetime.
class FAutoConsoleCommand : public FAutoConsoleObject
{
public:
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, TFunction<void(const TArray<FString>&)> Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleCommand(Name, Help, FConsoleCommandWithArgsDelegate::CreateLambda(MoveTemp(Command)), Flags)
	{
	}
};
