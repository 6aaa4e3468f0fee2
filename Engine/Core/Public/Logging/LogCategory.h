#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// A named log category. The runtime verbosity starts at the default and can be
// changed (ini, command line, tests); messages above the compile-time verbosity
// are removed by the compiler.
struct FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity);
	~FLogCategoryBase();
	FLogCategoryBase(const FLogCategoryBase&) = delete;
	FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

	bool IsSuppressed(ELogVerbosity::Type InVerbosity) const
	{
		return (InVerbosity & ELogVerbosity::VerbosityMask) > Verbosity;
	}
	const FName& GetCategoryName() const { return CategoryName; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
	ELogVerbosity::Type GetDefaultVerbosity() const { return DefaultVerbosity; }
	ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }
	// Clamped to the compile-time verbosity.
	void SetVerbosity(ELogVerbosity::Type InVerbosity);
	void ResetVerbosity() { SetVerbosity(DefaultVerbosity); }

private:
	ELogVerbosity::Type Verbosity;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	FName CategoryName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;
	explicit FLogCategory(const TCHAR* InName) : FLogCategoryBase(InName, InDefaultVerbosity, InCompileTimeVerbosity) {}
};

namespace QLX::Log
{
// Every category alive, by name (ASCII case folded); nullptr when unknown.
FLogCategoryBase* FindCategory(const FName& Name);
TArray<FLogCategoryBase*> AllCategories();
}
