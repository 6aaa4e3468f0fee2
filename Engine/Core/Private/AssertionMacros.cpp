/*
 * Prints failed conditions to stderr: CheckFailed then aborts the process, while EnsureFailed
 * reports once per caller-owned flag and returns false so that execution goes on.
 */
#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <cstdlib>

namespace QLX::Assert
{
	void CheckFailed(const char* Expr, const char* File, int Line, const char* Message)
	{
		std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expr, File, Line, Message ? " " : "", Message ? Message : "");
		std::fflush(stderr);
		std::abort();
	}

	bool EnsureFailed(const char* Expr, const char* File, int Line, bool& bReported)
	{
		if (!bReported)
		{
			bReported = true;
			std::fprintf(stderr, "Ensure condition failed: %s [%s:%d]\n", Expr, File, Line);
		}
		return false;
	}
}
