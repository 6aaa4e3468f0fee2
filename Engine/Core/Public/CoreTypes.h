/*
 * Fixes the integer, character and limit names that the other headers build on. TCHAR, WIDECHAR
 * and UCS2CHAR are one type, as are ANSICHAR and UTF8CHAR, so overloads cannot tell the aliases
 * apart.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using PTRINT = std::intptr_t;
using UPTRINT = std::uintptr_t;

// Text is UTF-16 code units, as the engine's TCHAR.
using TCHAR = char16_t;
using ANSICHAR = char;
using UTF8CHAR = char;
using WIDECHAR = char16_t;
using UCS2CHAR = char16_t;

#define TEXT_PASTE(x) u##x
// The extra step expands a macro argument before the u prefix is pasted on; pasting directly would
// join u to the macro's name.
#define TEXT(x) TEXT_PASTE(x)

// Plain inline: the compiler may still emit a call.
#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))

inline constexpr int32 INDEX_NONE = -1;

inline constexpr int8 MIN_int8 = std::numeric_limits<int8>::min();
inline constexpr int8 MAX_int8 = std::numeric_limits<int8>::max();
inline constexpr int16 MIN_int16 = std::numeric_limits<int16>::min();
inline constexpr int16 MAX_int16 = std::numeric_limits<int16>::max();
inline constexpr int32 MIN_int32 = std::numeric_limits<int32>::min();
inline constexpr int32 MAX_int32 = std::numeric_limits<int32>::max();
inline constexpr int64 MIN_int64 = std::numeric_limits<int64>::min();
inline constexpr int64 MAX_int64 = std::numeric_limits<int64>::max();
inline constexpr uint8 MAX_uint8 = std::numeric_limits<uint8>::max();
inline constexpr uint16 MAX_uint16 = std::numeric_limits<uint16>::max();
inline constexpr uint32 MAX_uint32 = std::numeric_limits<uint32>::max();
inline constexpr uint64 MAX_uint64 = std::numeric_limits<uint64>::max();
inline constexpr float MAX_flt = std::numeric_limits<float>::max();
// The smallest positive normal float, not the most negative value, which is -MAX_flt.
inline constexpr float MIN_flt = std::numeric_limits<float>::min();

// Tag for constructors that must leave members untouched.
enum EForceInit { ForceInit, ForceInitToZero };
// A separate type from EForceInit, so constructors can be overloaded on it.
enum ENoInit { NoInit };
