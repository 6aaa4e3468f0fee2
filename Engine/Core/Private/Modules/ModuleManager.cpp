/*
 * Keeps a table of modules by name, each with a factory that makes the module object when it is
 * first loaded. Registration only stores the factory; a load runs it, keeps the object, calls
 * StartupModule and then assigns a load order number, which ShutdownAll follows from the highest
 * down. Unloading destroys the object but leaves the record, so the same name can be loaded again.
 * One recursive mutex guards the table and stays held while module code runs, so other threads
 * wait until a start-up or shutdown has finished.
 */
#include "Modules/ModuleManager.h"
#include "Logging/LogMacros.h"
#include "Misc/App.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

struct FModuleManager::FImpl
{
	struct FRecord
	{
		FName Name;
		FInitializeStaticallyLinkedModule Factory;
		std::unique_ptr<IModuleInterface> Module;
		// INDEX_NONE while the module is not loaded, and also while its StartupModule is still
		// running.
		int32 LoadOrder = INDEX_NONE;
	};

	// Recursive: StartupModule and ShutdownModule may load or query other modules.
	mutable std::recursive_mutex Mutex;
	// Held by pointer, because a load keeps its FRecord across StartupModule, which may register
	// more modules and make the vector grow. Records are not removed, so such a pointer stays
	// good.
	std::vector<std::unique_ptr<FRecord>> Records;  // registration order
	// Only ever grows: a module that is unloaded and loaded again gets a new, higher number and
	// moves to the front of the shutdown order.
	int32 NextLoadOrder = 0;

	// The caller must hold Mutex.
	FRecord* Find(const FName& Name) const
	{
		for (const std::unique_ptr<FRecord>& Record : Records)
		{
			if (Record->Name == Name)
			{
				return Record.get();
			}
		}
		return nullptr;
	}

	// The caller holds Mutex and has checked that Record.Module is set.
	void Unload(FRecord& Record)
	{
		IModuleInterface* Module = Record.Module.get();
		Module->PreUnloadCallback();
		Module->ShutdownModule();
		// Destroyed only after ShutdownModule returns, so lookups made during shutdown still find
		// the object.
		Record.Module.reset();
		Record.LoadOrder = INDEX_NONE;
		UE_LOG(LogModuleManager, Log, TEXT("Shut down module '%s'"), *Record.Name.ToString());
	}
};

FModuleManager::FModuleManager() : Impl(new FImpl) {}

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: registrants in any library may run before or after this one.
	static FModuleManager* Instance = new FModuleManager;
	return *Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate)
{
	std::lock_guard Lock(Impl->Mutex);
	if (Impl->Find(InModuleName))
	{
		UE_LOG(LogModuleManager, Error, TEXT("Module '%s' is registered twice; keeping the first registration"), *InModuleName.ToString());
		return;
	}
	auto Record = std::make_unique<FImpl::FRecord>();
	Record->Name = InModuleName;
	Record->Factory = InInitializerDelegate;
	Impl->Records.push_back(std::move(Record));
}

// The record owns the returned object, so the pointer dangles once the module is unloaded.
IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	EModuleLoadResult Ignored;
	return LoadModuleWithFailureReason(InModuleName, Ignored);
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason)
{
	std::lock_guard Lock(Impl->Mutex);
	FImpl::FRecord* Record = Impl->Find(InModuleName);
	if (!Record)
	{
		OutFailureReason = EModuleLoadResult::FileNotFound;
		UE_LOG(LogModuleManager, Warning, TEXT("Unable to load module '%s': no module of that name is registered"), *InModuleName.ToString());
		return nullptr;
	}
	// This also catches a module whose StartupModule is still running, so Success does not prove
	// that start-up has finished.
	if (Record->Module)
	{
		OutFailureReason = EModuleLoadResult::Success;
		return Record->Module.get();
	}
	// An unbound factory and one that returns null fail alike. The record stays as it was, so a
	// later call tries again.
	IModuleInterface* Module = Record->Factory.IsBound() ? Record->Factory.Execute() : nullptr;
	if (!Module)
	{
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		UE_LOG(LogModuleManager, Error, TEXT("Unable to load module '%s': its initializer returned no module"), *InModuleName.ToString());
		return nullptr;
	}
	// Kept before start-up, so a module that loads itself while starting gets this object.
	// The load order is taken after it: modules loaded during start-up rank first and so
	// shut down after the module that needed them.
	Record->Module.reset(Module);
	Module->StartupModule();
	// If A loads B while starting, B takes 0 and A takes 1, so ShutdownAll unloads A first and
	// then B.
	Record->LoadOrder = Impl->NextLoadOrder++;
	OutFailureReason = EModuleLoadResult::Success;
	UE_LOG(LogModuleManager, Log, TEXT("Loaded module '%s'"), *InModuleName.ToString());
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	if (!Module)
	{
		UE_LOG(LogModuleManager, Fatal, TEXT("Required module '%s' could not be loaded"), *InModuleName.ToString());
	}
	check(Module);
	return *Module;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool /*bIsShutdown*/)
{
	std::lock_guard Lock(Impl->Mutex);
	FImpl::FRecord* Record = Impl->Find(InModuleName);
	// An unknown name and a module that is not loaded both give false.
	if (!Record || !Record->Module)
	{
		return false;
	}
	Impl->Unload(*Record);
	return true;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	std::lock_guard Lock(Impl->Mutex);
	const FImpl::FRecord* Record = Impl->Find(InModuleName);
	return Record && Record->Module;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	std::lock_guard Lock(Impl->Mutex);
	// Tells whether the name is registered, loaded or not. FNAME_Find looks the text up without
	// adding it to the name table.
	return Impl->Find(FName(ModuleName, FNAME_Find)) != nullptr;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName) const
{
	std::lock_guard Lock(Impl->Mutex);
	const FImpl::FRecord* Record = Impl->Find(InModuleName);
	return Record ? Record->Module.get() : nullptr;
}

TArray<FName> FModuleManager::GetModuleNames() const
{
	std::lock_guard Lock(Impl->Mutex);
	TArray<FName> Names;
	for (const std::unique_ptr<FImpl::FRecord>& Record : Impl->Records)
	{
		Names.Add(Record->Name);
	}
	return Names;
}

int32 FModuleManager::GetModuleCount() const
{
	std::lock_guard Lock(Impl->Mutex);
	return static_cast<int32>(Impl->Records.size());
}

void FModuleManager::StartupAll()
{
	std::lock_guard Lock(Impl->Mutex);
	// By index: a module's start-up may register or load others.
	for (size_t Index = 0; Index < Impl->Records.size(); ++Index)
	{
		const FName Name = Impl->Records[Index]->Name;
		// The result is ignored, so one module that fails to load does not stop the rest. Modules
		// already loaded are left as they are.
		LoadModule(Name);
	}
}

void FModuleManager::ShutdownAll()
{
	std::lock_guard Lock(Impl->Mutex);
	// Repeated until none is left: a module may load another while shutting down.
	for (;;)
	{
		FImpl::FRecord* Last = nullptr;
		for (const std::unique_ptr<FImpl::FRecord>& Record : Impl->Records)
		{
			// A module still in start-up has INDEX_NONE and is picked only after those that have a
			// number.
			if (Record->Module && (!Last || Record->LoadOrder > Last->LoadOrder))
			{
				Last = Record.get();
			}
		}
		if (!Last)
		{
			break;
		}
		Impl->Unload(*Last);
	}
}

FModuleRegistrant::FModuleRegistrant(const TCHAR* InModuleName, IModuleInterface* (*InFactory)())
{
	// Only stores the factory; no module object is made until something loads the name.
	FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), FInitializeStaticallyLinkedModule::CreateStatic(InFactory));
}

FModuleRegistrant::FModuleRegistrant(const TCHAR* InModuleName, IModuleInterface* (*InFactory)(), const TCHAR* InProjectName)
{
	FApp::SetProjectName(InProjectName);
	FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), FInitializeStaticallyLinkedModule::CreateStatic(InFactory));
}

IMPLEMENT_MODULE(FDefaultModuleImpl, Core)
