/*
 * Declares, defines and writes to log categories through macros. Each category is one object of
 * its own struct type, whose template arguments carry the default and compile-time verbosity.
 * UE_LOG filters twice, first by the limit in the type and then by the object's run-time state,
 * and only then formats the text and passes it to Emit.
 */
#pragma once

#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"

namespace QLX::Log
{
// Sends one formatted line to every output device; a Fatal message aborts after it is written.
void Emit(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
}

// Only declares the object, so exactly one source file must use DEFINE_LOG_CATEGORY with the same
// name, or uses of the category fail to link.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Being static, the object is separate in each source file that expands this at file scope.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

#define DECLARE_LOG_CATEGORY_CLASS(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)

// The mask strips flag bits such as SetColor before the levels are compared: with a limit of Log
// (5), Verbose (6) is dropped at compile time. Format arguments are not evaluated for a filtered
// message, so they must not carry needed side effects.
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do \
	{ \
		if constexpr ((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <= \
			std::remove_cvref_t<decltype(CategoryName)>::CompileTimeVerbosity) \
		{ \
			if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity)) \
			{ \
				::QLX::Log::Emit(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__)); \
			} \
		} \
	} while (0)

// Condition is evaluated before any verbosity test, so it runs even when the category is
// suppressed.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...) \
	do \
	{ \
		if (Condition) \
		{ \
			UE_LOG(CategoryName, Verbosity, Format, ##__VA_ARGS__); \
		} \
	} while (0)

#define UE_LOG_ACTIVE(CategoryName, Verbosity) (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))

// The engine's general categories.
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogInit, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogExit, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogLinux, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogHAL, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogStreaming, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSerialization, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogConfig, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogModuleManager, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogConsoleManager, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogOutputDevice, Log, All)
