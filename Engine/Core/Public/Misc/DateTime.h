#pragma once

#include "Misc/Timespan.h"

enum class EDayOfWeek
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday
};

enum class EMonthOfYear
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December
};

// A point in time: 100 ns ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian calendar), from 0001-01-01 to 9999-12-31 23:59:59.9999999.
struct FDateTime
{
	constexpr FDateTime() = default;
	constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// The fields must pass Validate().
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	constexpr FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	constexpr FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Other)
	{
		Ticks += Other.GetTicks();
		return *this;
	}
	FDateTime& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.GetTicks();
		return *this;
	}

	constexpr bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }

	constexpr FDateTime GetDate() const { return FDateTime(Ticks - (Ticks % ETimespan::TicksPerDay)); }
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const { return static_cast<EDayOfWeek>((Ticks / ETimespan::TicksPerDay) % 7); }
	int32 GetDayOfYear() const;
	constexpr int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetHour12() const
	{
		const int32 Hour = GetHour();
		return Hour < 1 ? 12 : (Hour > 12 ? Hour - 12 : Hour);
	}
	constexpr int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	constexpr int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	constexpr int64 GetTicks() const { return Ticks; }
	constexpr FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	constexpr bool IsMorning() const { return GetHour() < 12; }
	constexpr bool IsAfternoon() const { return GetHour() >= 12; }
	double GetJulianDay() const { return 1721425.5 + static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	double GetModifiedJulianDay() const { return GetJulianDay() - 2400000.5; }

	// "%Y.%m.%d-%H.%M.%S"
	FString ToString() const;
	// %a Sun, %A Sunday, %w weekday 0-6 (Sunday 0), %y YY, %Y YYYY, %b Jan,
	// %B January, %m MM, %d DD, %e D, %D and %j day of year DDD, %h and %I
	// 12-hour hh, %l 12-hour h, %H 24-hour HH, %M minute, %S second, %s and %f
	// millisecond (3 digits), %p AM/PM, %P am/pm, %F %Y-%m-%d, %T %H:%M:%S,
	// %% a percent sign; any other character is copied.
	FString ToString(const TCHAR* Format) const;
	// "yyyy-mm-ddThh:mm:ss.sssZ"
	FString ToIso8601() const;
	// RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"
	FString ToHttpDate() const;
	int64 ToUnixTimestamp() const;

	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	static bool IsLeapYear(int32 Year) { return (Year % 4 == 0) && ((Year % 100 != 0) || (Year % 400 == 0)); }
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
	static FDateTime FromUnixTimestamp(int64 UnixTime);
	static FDateTime FromJulianDay(double JulianDay)
	{
		return FDateTime(static_cast<int64>((JulianDay - 1721425.5) * static_cast<double>(ETimespan::TicksPerDay)));
	}
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }

	// Wall clock, local time zone / UTC.
	static FDateTime Now();
	static FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }

	// "yyyy.mm.dd-hh.mm.ss[.mmm]" or "yyyy-mm-dd hh:mm:ss[.mmm]" (any of
	// '.', '-', ':' and ' ' between the fields).
	static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);
	// "yyyy-mm-dd" or "yyyy-mm-ddThh:mm:ss[.fraction][Z|+hh:mm|-hh:mm|+hhmm|+hh"];
	// the result is in UTC.
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);
	// RFC 1123, RFC 850 or asctime() form; the result is in UTC.
	static bool ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime);

private:
	int64 Ticks = 0;
};

inline uint32 GetTypeHash(const FDateTime& Date) { return GetTypeHash(Date.GetTicks()); }
inline FString LexToString(const FDateTime& Date) { return Date.ToString(); }
