/*
 * Keeps a registry of named console variables and commands, and applies text to them from console
 * input and ini sections. Registration goes through one routine that either builds an object or
 * counts one more use of a compatible existing one; unregistering deletes the object when that
 * count reaches zero. Variables change through Set, which ranks the origin of a new value against
 * that of the current one before it parses, stores and notifies. The mutex guards the registry
 * alone: visitors, commands and change callbacks run after it is released, object factories while
 * it is held.
 */
#include "HAL/IConsoleManager.h"
#include "Containers/Map.h"
#include "Logging/LogMacros.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

#include <cmath>
#include <mutex>
#include <type_traits>

const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy)
{
	// The mask strips the unrelated flag bits, so a variable's complete flags can be passed in as
	// they are.
	switch (SetBy & ECVF_SetByMask)
	{
	case ECVF_SetByConstructor: return TEXT("Constructor");
	case ECVF_SetByScalability: return TEXT("Scalability");
	case ECVF_SetByGameSetting: return TEXT("GameSetting");
	case ECVF_SetByProjectSetting: return TEXT("ProjectSetting");
	case ECVF_SetBySystemSettingsIni: return TEXT("SystemSettingsIni");
	case ECVF_SetByDeviceProfile: return TEXT("DeviceProfile");
	case ECVF_SetByConsoleVariablesIni: return TEXT("ConsoleVariablesIni");
	case ECVF_SetByCommandline: return TEXT("Commandline");
	case ECVF_SetByCode: return TEXT("Code");
	case ECVF_SetByConsole: return TEXT("Console");
	default: return TEXT("Unknown");
	}
}

namespace
{
// 1 and 0 for the words a bool reads, otherwise -1.
int32 BoolWord(const TCHAR* S)
{
	// Case is ignored, so "ON" and "on" both give 1. Digits are no bool words: "1" gives -1 and is
	// left to the numeric parsing in FromText.
	if (FCString::Stricmp(S, TEXT("True")) == 0 || FCString::Stricmp(S, TEXT("Yes")) == 0 || FCString::Stricmp(S, TEXT("On")) == 0)
	{
		return 1;
	}
	if (FCString::Stricmp(S, TEXT("False")) == 0 || FCString::Stricmp(S, TEXT("No")) == 0 || FCString::Stricmp(S, TEXT("Off")) == 0)
	{
		return 0;
	}
	return -1;
}

// Turns text into a variable's type, reading null as empty text. The numeric types try the bool
// words first, so "on" stored in an int32 or float becomes 1 and "off" becomes 0; other text goes
// to Atoi or Atof.
template <class T>
T FromText(const TCHAR* S)
{
	S = S ? S : TEXT("");
	if constexpr (std::is_same_v<T, FString>)
	{
		return FString(S);
	}
	else if constexpr (std::is_same_v<T, bool>)
	{
		return FCString::ToBool(S);
	}
	else
	{
		const int32 Word = BoolWord(S);
		if (Word >= 0)
		{
			return static_cast<T>(Word);
		}
		if constexpr (std::is_same_v<T, int32>)
		{
			return FCString::Atoi(S);
		}
		else
		{
			return FCString::Atof(S);
		}
	}
}

// A bool is written as "true" or "false", both of which BoolWord recognises, so that text can also
// be read back as a number.
template <class T>
FString ToText(const T& Value)
{
	if constexpr (std::is_same_v<T, FString>) return Value;
	else if constexpr (std::is_same_v<T, bool>) return FString(Value ? TEXT("true") : TEXT("false"));
	else if constexpr (std::is_same_v<T, int32>) return FString::FromInt(Value);
	else return FString::SanitizeFloat(Value);
}

template <class T>
int32 ToInt(const T& Value)
{
	if constexpr (std::is_same_v<T, FString>) return FromText<int32>(*Value);
	else if constexpr (std::is_same_v<T, float>)
	{
		// Casting a float outside the int32 range is undefined, so such values are clamped: 3e9
		// gives MAX_int32 and -3e9 gives MIN_int32. The comparison is negated so that NaN enters
		// this branch too, where it fails both sign tests and yields 0.
		if (!(std::fabs(Value) < 2147483520.0f)) return Value > 0 ? MAX_int32 : (Value < 0 ? MIN_int32 : 0);
		return static_cast<int32>(Value);
	}
	else return static_cast<int32>(Value);
}

// A string is parsed afresh on each call, so a string variable holding "yes" reads as 1.0.
template <class T>
float ToFloat(const T& Value)
{
	if constexpr (std::is_same_v<T, FString>) return FromText<float>(*Value);
	else return static_cast<float>(Value);
}

template <class T>
bool ToBool(const T& Value)
{
	if constexpr (std::is_same_v<T, FString>) return FCString::ToBool(*Value);
	else return Value != 0;
}

// Name, help, flags and the set-by rule shared by every variable.
template <class T>
class TConsoleVariableBase : public IConsoleVariable
{
public:
	// Set-by bits in InFlags are dropped. A new variable therefore starts at the lowest rank, and
	// its first Set passes the priority test whatever the origin.
	TConsoleVariableBase(const TCHAR* InName, const TCHAR* InHelp, uint32 InFlags)
		: Name(InName), Help(InHelp), Flags(InFlags & ~ECVF_SetByMask)
	{
	}

	const TCHAR* GetHelp() const override { return *Help; }
	void SetHelp(const TCHAR* Value) override { Help = Value; }
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags.load()); }
	// This replaces the whole word, including the set-by rank that Set compares against. To change
	// a single bit, start from the value of GetFlags.
	void SetFlags(const EConsoleVariableFlags Value) override { Flags.store(Value); }
	IConsoleVariable* AsVariable() override { return this; }

	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
	{
		const uint32 NewSetBy = SetBy & ECVF_SetByMask;
		const uint32 Current = Flags.load();
		// Only a strictly lower rank is refused. Equal ranks pass, so the later of two writes from
		// the same origin wins.
		if (NewSetBy < (Current & ECVF_SetByMask))
		{
			UE_LOG(LogConsoleManager, Warning,
				TEXT("Setting the console variable '%s' with 'SetBy%s' was ignored: it is lower priority than the previous 'SetBy%s' (value stays '%s')"),
				*Name, GetConsoleVariableSetByName(EConsoleVariableFlags(NewSetBy)),
				GetConsoleVariableSetByName(EConsoleVariableFlags(Current & ECVF_SetByMask)), *GetString());
			return;
		}
		// Read-only blocks the console alone; other origins of sufficient rank can still change
		// the value.
		if ((Current & ECVF_ReadOnly) && NewSetBy == ECVF_SetByConsole)
		{
			UE_LOG(LogConsoleManager, Warning, TEXT("The console variable '%s' is read-only and cannot be set from the console"), *Name);
			return;
		}
		// The value and its rank are stored before anyone is told, so callbacks that query the
		// variable see the new state. There is no comparison with the old value, so setting the
		// same value again notifies as well.
		Write(FromText<T>(InValue));
		Flags.store((Current & ~ECVF_SetByMask) | NewSetBy);
		Callback.ExecuteIfBound(this);
		OnChanged.Broadcast(this);
	}

	int32 GetInt() const override { return ToInt(Read()); }
	float GetFloat() const override { return ToFloat(Read()); }
	FString GetString() const override { return ToText(Read()); }
	bool GetBool() const override { return ToBool(Read()); }

	// There is one callback slot, so a second call replaces the first callback. OnChangedDelegate
	// is the way to have several listeners.
	void SetOnChangedCallback(const FConsoleVariableDelegate& InCallback) override { Callback = InCallback; }
	FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return OnChanged; }

protected:
	// Read and Write are the only access to the value here, which lets the same rules serve owned
	// and referenced storage.
	virtual T Read() const = 0;
	virtual void Write(const T& Value) = 0;

private:
	FString Name;
	FString Help;
	std::atomic<uint32> Flags;
	FConsoleVariableDelegate Callback;
	FConsoleVariableMulticastDelegate OnChanged;
};

// A variable that owns its value. Of the four typed accessors only the one matching T returns the
// data, and AddVariable uses this to tell the kinds apart.
template <class T>
class TConsoleVariable final : public TConsoleVariableBase<T>
{
public:
	TConsoleVariable(const TCHAR* InName, const T& DefaultValue, const TCHAR* InHelp, uint32 InFlags)
		: TConsoleVariableBase<T>(InName, InHelp, InFlags), Data(DefaultValue)
	{
	}

	TConsoleVariableData<int32>* AsVariableInt() override { return Typed<int32>(); }
	TConsoleVariableData<float>* AsVariableFloat() override { return Typed<float>(); }
	TConsoleVariableData<bool>* AsVariableBool() override { return Typed<bool>(); }
	TConsoleVariableData<FString>* AsVariableString() override { return Typed<FString>(); }

protected:
	T Read() const override { return Data.GetValueOnAnyThread(); }
	void Write(const T& Value) override { Data.SetValue(Value); }

private:
	template <class U>
	TConsoleVariableData<U>* Typed()
	{
		// The branch has to be resolved at compile time, because &Data does not convert to the
		// pointer type of another U.
		if constexpr (std::is_same_v<T, U>) return &Data;
		else return nullptr;
	}

	TConsoleVariableData<T> Data;
};

// A variable whose value lives in storage supplied at registration, which must outlive this
// object. Code that assigns to that storage directly bypasses the priority test and the callbacks
// of Set.
template <class T>
class TConsoleVariableRef final : public TConsoleVariableBase<T>
{
public:
	TConsoleVariableRef(const TCHAR* InName, T& InRef, const TCHAR* InHelp, uint32 InFlags)
		: TConsoleVariableBase<T>(InName, InHelp, InFlags), Ref(InRef)
	{
	}

protected:
	T Read() const override { return Ref; }
	void Write(const T& Value) override { Ref = Value; }

private:
	T& Ref;
};

// A command with two delegate slots, of which registration fills one. Execute prefers the slot
// that takes arguments, drops the arguments for the other, and returns false when neither is
// bound.
class FConsoleCommand final : public IConsoleCommand
{
public:
	FConsoleCommand(const TCHAR* InHelp, uint32 InFlags) : Help(InHelp), Flags(InFlags) {}

	const TCHAR* GetHelp() const override { return *Help; }
	void SetHelp(const TCHAR* Value) override { Help = Value; }
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags); }
	void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }
	IConsoleCommand* AsCommand() override { return this; }

	bool Execute(const TArray<FString>& Args) override
	{
		if (WithArgs.IsBound())
		{
			WithArgs.Execute(Args);
			return true;
		}
		if (NoArgs.IsBound())
		{
			NoArgs.Execute();
			return true;
		}
		return false;
	}

	FConsoleCommandDelegate NoArgs;
	FConsoleCommandWithArgsDelegate WithArgs;

private:
	FString Help;
	uint32 Flags;
};

class FConsoleManager final : public IConsoleManager
{
public:
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		// The factory runs only for a name not yet registered. If an int32 variable of this name
		// exists, it is returned with its current value, and the default, help and flags given
		// here go unused.
		return AddVariable<int32>(Name, [&] { return new TConsoleVariable<int32>(Name, DefaultValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<float>(Name, [&] { return new TConsoleVariable<float>(Name, DefaultValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<bool>(Name, [&] { return new TConsoleVariable<bool>(Name, DefaultValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<FString>(Name, [&] { return new TConsoleVariable<FString>(Name, DefaultValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<void>(Name, [&] { return new TConsoleVariableRef<int32>(Name, RefValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<void>(Name, [&] { return new TConsoleVariableRef<float>(Name, RefValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<void>(Name, [&] { return new TConsoleVariableRef<bool>(Name, RefValue, Help, Flags); });
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return AddVariable<void>(Name, [&] { return new TConsoleVariableRef<FString>(Name, RefValue, Help, Flags); });
	}

	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags) override
	{
		return AddCommand(Name, [&]
		{
			FConsoleCommand* New = new FConsoleCommand(Help, Flags);
			New->NoArgs = Command;
			return New;
		});
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
	{
		return AddCommand(Name, [&]
		{
			FConsoleCommand* New = new FConsoleCommand(Help, Flags);
			New->WithArgs = Command;
			return New;
		});
	}

	// The entry is found by pointer and gives up one registration. An object shared by three
	// registrants survives the first two calls and is deleted by the third; a pointer that is not
	// in the registry is left alone.
	void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool /*bKeepState*/) override
	{
		if (!ConsoleObject)
		{
			return;
		}
		// Deletion waits until the lock is released, so a destructor that calls back into the
		// manager does not block on the non-recursive mutex.
		IConsoleObject* ToDelete = nullptr;
		{
			std::lock_guard Lock(Mutex);
			for (auto& Pair : Objects)
			{
				if (Pair.Value.Object == ConsoleObject)
				{
					if (--Pair.Value.Registrations == 0)
					{
						ToDelete = ConsoleObject;
						// Remove gets a copy of the key, because the original lies inside the pair
						// being destroyed. The break that follows leaves the loop before the
						// changed map is iterated further.
						Objects.Remove(FString(Pair.Key));
					}
					break;
				}
			}
		}
		delete ToDelete;
	}

	void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
	{
		UnregisterConsoleObject(FindConsoleObject(Name, false), bKeepState);
	}

	// The lock covers the lookup only. The returned pointer adds no registration, so it is usable
	// only until the last registration is withdrawn.
	IConsoleObject* FindConsoleObject(const TCHAR* Name, bool /*bTrackFrequentCalls*/) const override
	{
		std::lock_guard Lock(Mutex);
		const FEntry* Entry = Objects.Find(FString(Name));
		return Entry ? Entry->Object : nullptr;
	}

	IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
	{
		IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
		return Object ? Object->AsVariable() : nullptr;
	}

	bool IsNameRegistered(const TCHAR* Name) const override { return FindConsoleObject(Name, false) != nullptr; }

	void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith) const override
	{
		// Matches are gathered under the lock and visited after it, so a visitor may call the
		// manager without deadlocking. The list holds bare pointers, so the matched objects must
		// stay registered until the visits end. A null prefix matches every name.
		TArray<TPair<FString, IConsoleObject*>> Matches;
		{
			std::lock_guard Lock(Mutex);
			for (const auto& Pair : Objects)
			{
				if (Pair.Key.StartsWith(ThatStartsWith ? ThatStartsWith : TEXT("")))
				{
					Matches.Add(TPair<FString, IConsoleObject*>(Pair.Key, Pair.Value.Object));
				}
			}
		}
		for (const auto& Match : Matches)
		{
			Visitor(*Match.Key, Match.Value);
		}
	}

	// The first token selects the object and the rest decides the action: for a variable, a name
	// alone prints the value, a name and "?" prints the help, and a name and "3" sets it. The
	// result says whether the name was found, not whether the command ran or the value was
	// accepted.
	bool ProcessCommand(const TCHAR* Input) override
	{
		const TCHAR* Stream = Input;
		FString Name;
		if (!FParse::Token(Stream, Name, false))
		{
			return false;
		}
		IConsoleObject* Object = FindConsoleObject(*Name, false);
		if (!Object)
		{
			return false;
		}
		const FString Rest = FString(Stream).TrimStartAndEnd();
		if (Rest == TEXT("?"))
		{
			UE_LOG(LogConsoleManager, Display, TEXT("HELP for '%s': %s"), *Name, Object->GetHelp());
			return true;
		}
		if (IConsoleCommand* Command = Object->AsCommand())
		{
			TArray<FString> Args;
			const TCHAR* ArgStream = *Rest;
			FString Arg;
			while (FParse::Token(ArgStream, Arg, true))
			{
				Args.Add(Arg);
			}
			Command->Execute(Args);
			return true;
		}
		IConsoleVariable* Variable = Object->AsVariable();
		if (!Rest.IsEmpty())
		{
			Variable->Set(*Rest.TrimQuotes(), ECVF_SetByConsole);
		}
		// The value is read back after Set, so when a write was refused the line shows the value
		// still in force.
		UE_LOG(LogConsoleManager, Display, TEXT("%s = \"%s\""), *Name, *Variable->GetString());
		return true;
	}

private:
	// The registry owns Object. Registrations counts the successful Add calls not yet matched by
	// an unregister.
	struct FEntry
	{
		IConsoleObject* Object = nullptr;
		int32 Registrations = 0;
	};

	// An existing variable of the same kind is shared; a clash of kinds is refused.
	// Kind void marks a reference variable.
	template <class Kind, typename FactoryType>
	IConsoleVariable* AddVariable(const TCHAR* Name, FactoryType&& Factory)
	{
		// The third argument checks an existing object by asking for its typed data. A name held
		// by an int32 variable and registered again as float is refused, and the caller gets null.
		IConsoleObject* Object = Add(Name, [&]() -> IConsoleObject* { return Factory(); }, [](IConsoleObject* Existing)
		{
			IConsoleVariable* Variable = Existing->AsVariable();
			if (!Variable)
			{
				return false;
			}
			if constexpr (std::is_same_v<Kind, int32>) return Variable->AsVariableInt() != nullptr;
			else if constexpr (std::is_same_v<Kind, float>) return Variable->AsVariableFloat() != nullptr;
			else if constexpr (std::is_same_v<Kind, bool>) return Variable->AsVariableBool() != nullptr;
			else if constexpr (std::is_same_v<Kind, FString>) return Variable->AsVariableString() != nullptr;
			else return false;  // two references cannot share storage
		});
		return Object ? Object->AsVariable() : nullptr;
	}

	template <typename FactoryType>
	IConsoleCommand* AddCommand(const TCHAR* Name, FactoryType&& Factory)
	{
		// No existing object is ever compatible, so a command name can be taken only once; a
		// second attempt logs an error and returns null.
		IConsoleObject* Object = Add(Name, [&]() -> IConsoleObject* { return Factory(); }, [](IConsoleObject*) { return false; });
		return Object ? Object->AsCommand() : nullptr;
	}

	template <typename FactoryType, typename CompatibleType>
	IConsoleObject* Add(const TCHAR* Name, FactoryType&& Factory, CompatibleType&& IsCompatible)
	{
		if (!Name || !*Name)
		{
			return nullptr;
		}
		// Lookup and insertion share one lock, so two threads registering the same name cannot
		// both build an object. The factory runs inside it, so the constructors it calls must not
		// use the manager.
		std::lock_guard Lock(Mutex);
		if (FEntry* Existing = Objects.Find(FString(Name)))
		{
			if (!IsCompatible(Existing->Object))
			{
				UE_LOG(LogConsoleManager, Error, TEXT("Console object '%s' is already registered as another kind"), Name);
				return nullptr;
			}
			++Existing->Registrations;
			return Existing->Object;
		}
		FEntry& Entry = Objects.Add(FString(Name));
		Entry.Object = Factory();
		Entry.Registrations = 1;
		return Entry.Object;
	}

	mutable std::mutex Mutex;
	TMap<FString, FEntry> Objects;  // registration order, names without regard to case
};
}

// Building the instance on the first call lets static objects register before main, whatever order
// they are initialised in. The language makes this first call thread-safe.
IConsoleManager& IConsoleManager::Get()
{
	// Never destroyed: static console objects in any library unregister during exit.
	static FConsoleManager* Instance = new FConsoleManager;
	return *Instance;
}

// Applies one ini section to variables that are already registered. Keys without a variable are
// logged and not remembered, so registration has to come first. Set still applies its ranking: a
// value from a higher origin stays, and of two entries for the same key the later one wins.
void ApplyCVarSettingsFromIni(const TCHAR* InSectionBaseName, const TCHAR* InIniFilename, uint32 SetBy)
{
	TArray<FString> Entries;
	if (!GConfig->GetSection(InSectionBaseName, Entries, FString(InIniFilename))) return;
	for (const FString& Entry : Entries)
	{
		FString Key;
		FString Value;
		// Entries without "=" are skipped.
		if (!Entry.Split(TEXT("="), &Key, &Value)) continue;
		Key.TrimStartAndEndInline();
		// Spaces go before quotes, so that an entry such as r.Foo = "3" ends up as the key r.Foo
		// and the value 3.
		Value = Value.TrimStartAndEnd().TrimQuotes();
		if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*Key))
			Variable->Set(*Value, EConsoleVariableFlags(SetBy & ECVF_SetByMask));
		else
			UE_LOG(LogConsoleManager, Warning, TEXT("[%s] of %s sets %s, which is no console variable"), InSectionBaseName, InIniFilename, *Key);
	}
}
