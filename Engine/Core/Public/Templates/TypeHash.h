/*
 * Supplies GetTypeHash overloads for the basic types and HashCombine to merge two results. Small
 * integers hash to their own value, and wider or indirect types reduce to one of the integer
 * overloads.
 */
#pragma once

#include "CoreTypes.h"

#include <cstring>
#include <type_traits>

// The arguments play different roles in the mix, so swapping them generally gives another hash.
// Keep the order of fields fixed.
inline constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	// Bob Jenkins' mix, as the engine combines hashes.
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

inline constexpr uint32 GetTypeHash(uint8 V) { return V; }
// Negative values are sign-extended, so int8 -1 and int32 -1 both hash to 0xFFFFFFFF.
inline constexpr uint32 GetTypeHash(int8 V) { return static_cast<uint32>(V); }
inline constexpr uint32 GetTypeHash(uint16 V) { return V; }
inline constexpr uint32 GetTypeHash(int16 V) { return static_cast<uint32>(V); }
inline constexpr uint32 GetTypeHash(uint32 V) { return V; }
inline constexpr uint32 GetTypeHash(int32 V) { return static_cast<uint32>(V); }
// Folds the high half in: 0x0000000200000005 gives 5 + 2 * 23 = 51. Values that fit in 32 bits
// hash as their uint32 form.
inline constexpr uint32 GetTypeHash(uint64 V) { return static_cast<uint32>(V) + (static_cast<uint32>(V >> 32) * 23); }
inline constexpr uint32 GetTypeHash(int64 V) { return GetTypeHash(static_cast<uint64>(V)); }
inline constexpr uint32 GetTypeHash(char16_t V) { return V; }
// Going through uint8 gives the same hash whether the platform's char is signed or not.
inline constexpr uint32 GetTypeHash(char V) { return static_cast<uint8>(V); }
inline constexpr uint32 GetTypeHash(bool V) { return V ? 1u : 0u; }

inline uint32 GetTypeHash(float V)
{
	if (V == 0.0f) V = 0.0f; // -0 and +0 hash alike
	uint32 Bits;
	std::memcpy(&Bits, &V, sizeof(Bits));
	return Bits;
}

inline uint32 GetTypeHash(double V)
{
	// Both zeros compare equal but differ in the sign bit, so they must be made the same before
	// the bits are read.
	if (V == 0.0) V = 0.0;
	uint64 Bits;
	std::memcpy(&Bits, &V, sizeof(Bits));
	return GetTypeHash(Bits);
}

inline uint32 GetTypeHash(const void* P)
{
	// Drops the low four bits, which alignment often leaves at zero. 0x1000 and 0x1008 both become
	// 0x100 and collide.
	return GetTypeHash(static_cast<uint64>(reinterpret_cast<UPTRINT>(P) >> 4));
}

// Hashes the address only. Two equal C strings at different addresses hash differently.
template <typename T>
inline uint32 GetTypeHash(T* P)
{
	return GetTypeHash(static_cast<const void*>(P));
}

template <typename E>
	requires std::is_enum_v<E>
inline constexpr uint32 GetTypeHash(E V)
{
	return GetTypeHash(static_cast<std::underlying_type_t<E>>(V));
}
