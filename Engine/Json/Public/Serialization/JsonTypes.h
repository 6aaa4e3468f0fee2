#pragma once

#include "CoreMinimal.h"

// The kinds of JSON value.
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};

// The last thing a writer put out; it decides commas and line breaks.
enum class EJsonToken
{
	None,
	Comma,
	CurlyOpen,
	CurlyClose,
	SquareOpen,
	SquareClose,
	Colon,
	String,
	Number,
	True,
	False,
	Null,
	Identifier
};

// Values that the pretty writer keeps on one line inside an array.
inline bool EJsonToken_IsShortValue(EJsonToken Token)
{
	return Token == EJsonToken::Number || Token == EJsonToken::True || Token == EJsonToken::False || Token == EJsonToken::Null;
}

// Arrays and objects nest at most this deep in parsed text.
inline constexpr int32 JSON_MAX_NESTING_DEPTH = 512;
