#pragma once

#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

// Creates a module's object; the module manager owns what it returns.
DECLARE_DELEGATE_RetVal(IModuleInterface*, FInitializeStaticallyLinkedModule);

enum class EModuleLoadResult
{
	Success,
	FileNotFound,
	FileIncompatible,
	CouldNotBeLoadedByOS,
	FailedToInitialize,
};

// The registry of modules linked into the program. Modules register by name during
// static initialisation; loading one creates its object and calls StartupModule once.
// Thread-safe; StartupModule and ShutdownModule run on the caller's thread and may
// load other modules.
class FModuleManager
{
public:
	static FModuleManager& Get();

	void RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate);

	// The loaded module, loading it first if needed; nullptr when no module of that name is registered.
	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason);
	// As LoadModule; a missing module is fatal.
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	// Shuts the module down and destroys its object; false when it was not loaded.
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);

	bool IsModuleLoaded(const FName InModuleName) const;
	// Whether a module of that name is registered (loaded or not).
	bool ModuleExists(const TCHAR* ModuleName) const;
	// The loaded module, or nullptr (never loads).
	IModuleInterface* GetModule(const FName InModuleName) const;
	// Registered modules, in registration order.
	TArray<FName> GetModuleNames() const;
	int32 GetModuleCount() const;

	// Loads every registered module not yet loaded, in registration order (the executable's start-up).
	void StartupAll();
	// Shuts down and destroys every loaded module, last loaded first.
	void ShutdownAll();
	void UnloadModulesAtShutdown() { ShutdownAll(); }

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(InModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		checkf(Module, "Module is not loaded");
		return static_cast<TModuleInterface&>(*Module);
	}

private:
	FModuleManager();
	struct FImpl;
	FImpl* Impl;
};

// Registers a module with a factory when constructed (at static initialisation).
class FModuleRegistrant
{
public:
	FModuleRegistrant(const TCHAR* InModuleName, IModuleInterface* (*InFactory)());
	// Records the project name first: the primary game module names the project.
	FModuleRegistrant(const TCHAR* InModuleName, IModuleInterface* (*InFactory)(), const TCHAR* InProjectName);
};

template <class ModuleClass>
class FStaticallyLinkedModuleRegistrant : public FModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName) : FModuleRegistrant(InModuleName, &Create) {}
	FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName, const TCHAR* InProjectName)
		: FModuleRegistrant(InModuleName, &Create, InProjectName)
	{
	}

private:
	static IModuleInterface* Create() { return new ModuleClass(); }
};

// A module with no start-up or shut-down work of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};

// The same, for a game module.
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

// ModuleName is a plain identifier: IMPLEMENT_MODULE(FPingModule, Ping).
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName)); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// GameName is a string literal, recorded as the project name (FApp::GetProjectName).
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName), TEXT(GameName)); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}
