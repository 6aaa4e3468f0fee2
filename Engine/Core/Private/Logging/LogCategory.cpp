/*
 * Keeps the list of log categories, converts verbosity levels to and from text, and passes
 * messages to GLog. Categories register in their constructor and leave in their destructor, with
 * one mutex guarding the list. Since they are static objects, the list is created on first use,
 * whatever order they are constructed in. A level is limited by what the category was compiled
 * with, and a fatal message ends the process.
 */
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"

#include <cstdlib>
#include <mutex>

namespace
{
struct FCategoryRegistry
{
	std::mutex Mutex;
	TArray<FLogCategoryBase*> Categories;
};

FCategoryRegistry& Registry()
{
	static FCategoryRegistry* Instance = new FCategoryRegistry;  // outlives every static category
	return *Instance;
}
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// The mask strips flag bits, so a level combined with flags still gets its name.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging: return TEXT("NoLogging");
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	default: return TEXT("UnknownVerbosity");
	}
}

ELogVerbosity::Type ParseLogVerbosityFromString(const FString& Text)
{
	// Compared through ToString, so names are spelled in one place. NoLogging is absent because it
	// is also the fallback; a caller can't tell that word from unknown text.
	static const ELogVerbosity::Type Known[] = {ELogVerbosity::Fatal, ELogVerbosity::Error, ELogVerbosity::Warning,
		ELogVerbosity::Display, ELogVerbosity::Log, ELogVerbosity::Verbose, ELogVerbosity::VeryVerbose};
	for (ELogVerbosity::Type V : Known)
	{
		if (Text == ToString(V))
		{
			return V;
		}
	}
	if (Text == TEXT("All"))
	{
		return ELogVerbosity::All;
	}
	return ELogVerbosity::NoLogging;
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity)
	, DefaultVerbosity(InDefaultVerbosity)
	, CompileTimeVerbosity(InCompileTimeVerbosity)
	, CategoryName(InName)
{
	// Applies the compile-time limit, which the initializer of Verbosity does not.
	SetVerbosity(InDefaultVerbosity);
	FCategoryRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.Categories.Add(this);
}

FLogCategoryBase::~FLogCategoryBase()
{
	FCategoryRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.Categories.Remove(this);
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type InVerbosity)
{
	const ELogVerbosity::Type Requested = ELogVerbosity::Type(InVerbosity & ELogVerbosity::VerbosityMask);
	// Larger values mean more detail. A category compiled up to Warning that is asked for Verbose
	// stays at Warning, since calls above its limit may not exist.
	Verbosity = Requested > CompileTimeVerbosity ? CompileTimeVerbosity : Requested;
}

namespace QLX::Log
{
FLogCategoryBase* FindCategory(const FName& Name)
{
	FCategoryRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	for (FLogCategoryBase* Category : R.Categories)
	{
		if (Category->GetCategoryName() == Name)
		{
			return Category;
		}
	}
	return nullptr;
}

TArray<FLogCategoryBase*> AllCategories()
{
	FCategoryRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	// Returns a copy of the list, so callers can walk it without the lock. The pointers themselves
	// are not owned and last as long as their categories.
	return R.Categories;
}

// Does no filtering against the category's own level; that is left to the caller.
void Emit(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	GLog->Serialize(*Message, Verbosity, Category.GetCategoryName());
	if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
	{
		// abort runs no destructors and need not flush streams, so the fatal message could be lost
		// without this.
		GLog->Flush();
		std::abort();
	}
}
}

DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogInit)
DEFINE_LOG_CATEGORY(LogExit)
DEFINE_LOG_CATEGORY(LogCore)
DEFINE_LOG_CATEGORY(LogLinux)
DEFINE_LOG_CATEGORY(LogHAL)
DEFINE_LOG_CATEGORY(LogStreaming)
DEFINE_LOG_CATEGORY(LogSerialization)
DEFINE_LOG_CATEGORY(LogConfig)
DEFINE_LOG_CATEGORY(LogModuleManager)
DEFINE_LOG_CATEGORY(LogConsoleManager)
DEFINE_LOG_CATEGORY(LogOutputDevice)
