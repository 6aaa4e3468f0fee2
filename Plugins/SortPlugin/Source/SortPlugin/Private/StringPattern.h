#pragma once

#include "CoreMinimal.h"

#include <memory>

namespace SortPlugin::Private
{
	// A regular expression in ICU syntax, compiled once, case-sensitive.
	class FStringPattern
	{
	public:
		explicit FStringPattern(const FString& Pattern);
		~FStringPattern();
		FStringPattern(const FStringPattern&) = delete;
		FStringPattern& operator=(const FStringPattern&) = delete;

		// False when the pattern did not compile; it then matches nothing.
		bool IsValid() const { return Impl != nullptr; }
		// Whether the pattern matches anywhere in Text.
		bool FindIn(const FString& Text);

	private:
		struct FImpl;
		std::unique_ptr<FImpl> Impl;
	};
}
