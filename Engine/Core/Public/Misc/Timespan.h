/*
 * Keeps a length of time as one signed 64-bit tick count and derives every reading from it.
 * Whole-number parts go to Assign, while fractional input and scaling pass through double and
 * FromTicksRounded. Adding, subtracting and comparing stay in integers. A span is read back in two
 * ways: component getters split it into integer parts, and total getters express the whole span in
 * one unit as a double.
 */
#pragma once

#include "Containers/UnrealString.h"

namespace ETimespan
{
	inline constexpr int64 MaxTicks = MAX_int64;
	inline constexpr int64 MinTicks = MIN_int64;
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	// A fixed 365 days with no leap days, so multiples of it drift from calendar years.
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
}

// A length of time in 100 ns ticks; may be negative.
struct FTimespan
{
	constexpr FTimespan() = default;
	// Explicit, so a bare integer is not silently taken as a tick count where a span is expected.
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds) { Assign(0, Hours, Minutes, Seconds, 0); }
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds) { Assign(Days, Hours, Minutes, Seconds, 0); }
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano) { Assign(Days, Hours, Minutes, Seconds, FractionNano); }

	// Plain int64 arithmetic: the result must fit, since the saturation of FromTicksRounded does
	// not apply here.
	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	// Scaling goes through double, which holds whole numbers exactly only up to 2^53; spans beyond
	// about 28.5 years may lose their lowest ticks, even with a scalar of 1.
	FTimespan operator*(double Scalar) const { return FromTicksRounded(static_cast<double>(Ticks) * Scalar); }
	FTimespan operator/(double Scalar) const { return FromTicksRounded(static_cast<double>(Ticks) / Scalar); }
	FTimespan& operator*=(double Scalar) { return *this = *this * Scalar; }
	FTimespan& operator/=(double Scalar) { return *this = *this / Scalar; }
	// The remainder takes the sign of the left operand: -90 s % 60 s is -30 s. Other must not be
	// zero, as this is an integer division.
	FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }
	friend FTimespan operator*(double Scalar, const FTimespan& Span) { return Span * Scalar; }

	constexpr bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }

	// Components; each carries the sign of the span.
	constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
	// Dividing first gives the whole hours in the span, and the remainder then drops full days: 25
	// hours gives 25 % 24 = 1. Division truncates toward zero, so -90 minutes reads as -1 hour and
	// -30 minutes.
	constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	// The fraction getters give the same part below one second in different units, not successive
	// groups of digits. For 12345678 ticks (1.2345678 s) they return 234 milli, 234567 micro,
	// 234567800 nano and 2345678 ticks, so adding them together would count the fraction
	// repeatedly.
	constexpr int32 GetFractionMilli() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	constexpr int32 GetFractionMicro() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond); }
	constexpr int32 GetFractionNano() const { return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick); }
	constexpr int32 GetFractionTicks() const { return static_cast<int32>(Ticks % ETimespan::TicksPerSecond); }
	constexpr int64 GetTicks() const { return Ticks; }
	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }

	// The cast comes before the division, so the fraction is kept: 90 minutes gives 1.5 from
	// GetTotalHours but 1 from GetHours.
	double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }

	constexpr bool IsZero() const { return Ticks == 0; }

	// "[-][d.]hh:mm:ss.fff"
	FString ToString() const;
	// %d days, %D days (8 digits), %h %m %s two digits, %f millis, %u micros,
	// %t ticks, %n nanos; a leading '-' for negative spans.
	FString ToString(const TCHAR* Format) const;
	// Reads what ToString() writes; a leading '+' is accepted.
	static bool Parse(const FString& TimespanString, FTimespan& OutTimespan);

	// The product is formed in double and rounded once to a whole tick, so input finer than 100 ns
	// is lost: 0.25 microseconds is 2.5 ticks and becomes 3.
	static FTimespan FromDays(double Days) { return FromTicksRounded(Days * ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromTicksRounded(Hours * ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromTicksRounded(Minutes * ETimespan::TicksPerMinute); }
	static FTimespan FromSeconds(double Seconds) { return FromTicksRounded(Seconds * ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromTicksRounded(Milliseconds * ETimespan::TicksPerMillisecond); }
	static FTimespan FromMicroseconds(double Microseconds) { return FromTicksRounded(Microseconds * ETimespan::TicksPerMicrosecond); }
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }
	static constexpr FTimespan Zero() { return FTimespan(0); }
	// Both sides are converted before dividing, so a zero divisor yields an infinity or NaN under
	// IEEE arithmetic instead of an integer division by zero.
	static double Ratio(FTimespan Dividend, FTimespan Divisor) { return static_cast<double>(Dividend.Ticks) / static_cast<double>(Divisor.Ticks); }

	// Rounds half away from zero; saturates at the limits, NaN is zero.
	static FTimespan FromTicksRounded(double InTicks);

private:
	void Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

	// The only state; equality, ordering and the hash all depend on it alone.
	int64 Ticks = 0;
};

// Hashes the same value operator== compares, so equal spans hash alike, as hashed containers
// require.
inline uint32 GetTypeHash(const FTimespan& Span) { return GetTypeHash(Span.GetTicks()); }
inline FString LexToString(const FTimespan& Span) { return Span.ToString(); }
