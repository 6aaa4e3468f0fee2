/*
 * Turns a false condition into a report: the check family then ends the process, while ensure
 * yields false and lets the caller go on. No build switch removes the tests, so verify and
 * checkSlow act exactly like check.
 */
#pragma once

#include "CoreTypes.h"

namespace QLX::Assert
{
	// Reports a failed check and ends the process.
	[[noreturn]] void CheckFailed(const char* Expr, const char* File, int Line, const char* Message = nullptr);
	// Reports a failed ensure (once per site) and returns false.
	bool EnsureFailed(const char* Expr, const char* File, int Line, bool& bReported);
}

#define check(expr) \
	do { if (!(expr)) [[unlikely]] ::QLX::Assert::CheckFailed(#expr, __FILE__, __LINE__); } while (0)
#define checkf(expr, msg, ...) \
	do { if (!(expr)) [[unlikely]] ::QLX::Assert::CheckFailed(#expr, __FILE__, __LINE__, #msg); } while (0)
#define checkSlow(expr) check(expr)
#define checkNoEntry() ::QLX::Assert::CheckFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define unimplemented() ::QLX::Assert::CheckFailed("unimplemented", __FILE__, __LINE__)
#define verify(expr) check(expr)

// Each expansion has its own lambda and thus its own static flag, while expr is evaluated outside
// it and can use local variables.
#define ensure(expr) \
	((expr) ? true : [](){ static bool bReported = false; return ::QLX::Assert::EnsureFailed(#expr, __FILE__, __LINE__, bReported); }())
#define ensureMsgf(expr, msg, ...) ensure(expr)
#define ensureAlways(expr) ensure(expr)
