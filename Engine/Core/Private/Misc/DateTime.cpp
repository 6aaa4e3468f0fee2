/*
 * Converts between a single count of 100-nanosecond ticks, calendar fields and text, for points in
 * time and for time spans. Tick zero is midnight on 0001-01-01, and dates pass through a day
 * number counted from 1970-01-01: DaysFromCivil builds it and CivilFromDays takes it apart. The
 * parsers read fields with small cursor helpers, test the ranges, and write the out parameter just
 * before returning true, so a failed parse leaves the caller's value alone. A date value does not
 * record whether it is local time or UTC.
 */
#include "Misc/DateTime.h"

#include <cmath>
#include <ctime>

namespace
{
	constexpr int64 UnixEpochTicks = 621355968000000000; // 1970-01-01
	// Days from 0001-01-01 to 1970-01-01. Times the 864,000,000,000 ticks of a day this is
	// UnixEpochTicks, so the two constants have to agree.
	constexpr int64 DaysToUnixEpoch = 719162;

	const TCHAR* const ShortDayNames[] = {TEXT("Mon"), TEXT("Tue"), TEXT("Wed"), TEXT("Thu"), TEXT("Fri"), TEXT("Sat"), TEXT("Sun")};
	const TCHAR* const LongDayNames[] = {TEXT("Monday"), TEXT("Tuesday"), TEXT("Wednesday"), TEXT("Thursday"), TEXT("Friday"), TEXT("Saturday"), TEXT("Sunday")};
	const TCHAR* const ShortMonthNames[] = {TEXT("Jan"), TEXT("Feb"), TEXT("Mar"), TEXT("Apr"), TEXT("May"), TEXT("Jun"),
											TEXT("Jul"), TEXT("Aug"), TEXT("Sep"), TEXT("Oct"), TEXT("Nov"), TEXT("Dec")};
	const TCHAR* const LongMonthNames[] = {TEXT("January"), TEXT("February"), TEXT("March"),	 TEXT("April"),	  TEXT("May"),		TEXT("June"),
										   TEXT("July"),	TEXT("August"),	  TEXT("September"), TEXT("October"), TEXT("November"), TEXT("December")};

	// Rounds the quotient down, where C++ division rounds toward zero. FloorDiv(-1, 400) is -1,
	// not 0, which keeps Y - Era * 400 within 0 to 399 for negative years too.
	int64 FloorDiv(int64 A, int64 B)
	{
		const int64 Q = A / B;
		return (A % B != 0 && ((A < 0) != (B < 0))) ? Q - 1 : Q;
	}

	// Days since 1970-01-01 for a proleptic Gregorian date.
	int64 DaysFromCivil(int64 Y, int64 M, int64 D)
	{
		// Years are counted from March, so January and February belong to the year before and the
		// leap day comes last, where it shifts no other month.
		Y -= M <= 2 ? 1 : 0;
		const int64 Era = FloorDiv(Y, 400);
		const int64 YearOfEra = Y - Era * 400;
		// (153 * m + 2) / 5 is the number of days before month m, counted from March: 31 for April
		// (m = 1), 61 for May (m = 2).
		const int64 DayOfYear = (153 * (M > 2 ? M - 3 : M + 9) + 2) / 5 + D - 1;
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// An era of 400 years has 146097 days. For 2000-03-01 Era is 5 and DayOfEra is 0, giving
		// 730485 - 719468 = 11017.
		return Era * 146097 + DayOfEra - 719468;
	}

	// Undoes DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 in it, year 369, day 306 of
	// the March-based year. That is month index 10 and day 1, so 1970-01-01.
	void CivilFromDays(int64 Z, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		Z += 719468;
		const int64 Era = FloorDiv(Z, 146097);
		const int64 DayOfEra = Z - Era * 146097;
		// Takes out the leap days before dividing by 365. The last term covers the era's final
		// day: 146096 - 100 + 4 - 1 = 145999, which still gives year 399 and not 400.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		const int64 MP = (5 * DayOfYear + 2) / 153;
		const int64 Day = DayOfYear - (153 * MP + 2) / 5 + 1;
		const int64 Month = MP < 10 ? MP + 3 : MP - 9;
		OutYear = static_cast<int32>(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
		OutMonth = static_cast<int32>(Month);
		OutDay = static_cast<int32>(Day);
	}

	// Reads exactly Count digits.
	bool ReadDigits(const TCHAR*& P, int32 Count, int32& Out)
	{
		int32 Value = 0;
		for (int32 i = 0; i < Count; ++i)
		{
			// Stops at the first non-digit, the terminator included, so a short string is not read
			// past its end. P and Out change only on success.
			if (!TChar::IsDigit(P[i])) return false;
			Value = Value * 10 + (P[i] - u'0');
		}
		P += Count;
		Out = Value;
		return true;
	}

	// Reads one or more digits (at most nine).
	bool ReadNumber(const TCHAR*& P, int32& Out, int32* OutDigits = nullptr)
	{
		int32 Value = 0;
		int32 Digits = 0;
		while (TChar::IsDigit(*P))
		{
			// Nine digits reach at most 999,999,999, which fits an int32; a tenth could overflow
			// Value.
			if (++Digits > 9) return false;
			Value = Value * 10 + (*P++ - u'0');
		}
		if (OutDigits) *OutDigits = Digits;
		Out = Value;
		return Digits > 0;
	}

	// Ignores case. Month lookups add 1 to the result, so an unknown name becomes month 0, which
	// Validate refuses.
	int32 FindName(const FString& Token, const TCHAR* const* Names, int32 Count)
	{
		for (int32 i = 0; i < Count; ++i)
			if (FCString::Stricmp(*Token, Names[i]) == 0) return i;
		return INDEX_NONE;
	}

	// Accepts exactly two digits per field and nothing after them. Ranges are left to Validate, so
	// 99:99:99 passes here.
	bool ParseClock(const FString& Token, int32& Hour, int32& Minute, int32& Second)
	{
		const TCHAR* P = *Token;
		return ReadDigits(P, 2, Hour) && *P++ == u':' && ReadDigits(P, 2, Minute) && *P++ == u':' && ReadDigits(P, 2, Second) && *P == 0;
	}
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	check(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond));
	const int64 TotalDays = DaysFromCivil(Year, Month, Day) + DaysToUnixEpoch;
	Ticks = TotalDays * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
			Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

// Rounds down to whole days, then shifts the count to start at 1970 as CivilFromDays expects. Each
// single-field getter repeats this conversion, so call GetDate once when several fields are
// needed.
void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(FloorDiv(Ticks, ETimespan::TicksPerDay) - DaysToUnixEpoch, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Y, M, D;
	GetDate(Y, M, D);
	return Y;
}

int32 FDateTime::GetMonth() const
{
	int32 Y, M, D;
	GetDate(Y, M, D);
	return M;
}

int32 FDateTime::GetDay() const
{
	int32 Y, M, D;
	GetDate(Y, M, D);
	return D;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Y, M, D;
	GetDate(Y, M, D);
	return static_cast<int32>(DaysFromCivil(Y, M, D) - DaysFromCivil(Y, 1, 1)) + 1;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	check(Month >= 1 && Month <= 12);
	static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return (Month == 2 && IsLeapYear(Year)) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month test must come before the day test: DaysInMonth checks its month argument, and &&
	// keeps a month of 0 or 13 from reaching it. Second 60, a leap second, is refused.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0 && Hour <= 23 &&
		   Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

int64 FDateTime::ToUnixTimestamp() const { return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond; }

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime) { return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond); }

namespace
{
	FDateTime FromWallClock(bool bLocal)
	{
		timespec Now{};
		clock_gettime(CLOCK_REALTIME, &Now);
		int64 Offset = 0;
		if (bLocal)
		{
			tm Local{};
			const time_t Seconds = Now.tv_sec;
			// tm_gmtoff is in seconds east of UTC. If the conversion fails, Offset stays 0 and the
			// result is UTC.
			if (localtime_r(&Seconds, &Local)) Offset = Local.tm_gmtoff;
		}
		return FDateTime(UnixEpochTicks + (static_cast<int64>(Now.tv_sec) + Offset) * ETimespan::TicksPerSecond + Now.tv_nsec / 100);
	}
}

FDateTime FDateTime::Now() { return FromWallClock(true); }

FDateTime FDateTime::UtcNow() { return FromWallClock(false); }

FString FDateTime::ToString() const { return ToString(TEXT("%Y.%m.%d-%H.%M.%S")); }

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format) return Result;
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	const int32 DayOfWeek = static_cast<int32>(GetDayOfWeek());
	for (; *Format; ++Format)
	{
		// A lone % at the end is copied as text. Without this test ++Format below would land on
		// the terminator and the loop's own step would go past it.
		if (*Format != u'%' || Format[1] == 0)
		{
			Result.AppendChar(*Format);
			continue;
		}
		switch (*++Format)
		{
		case u'a': Result += ShortDayNames[DayOfWeek]; break;
		case u'A': Result += LongDayNames[DayOfWeek]; break;
		// Turns the Monday-first index into a Sunday-first number: Monday 0 gives 1, Sunday 6
		// gives 0.
		case u'w': Result.AppendInt((DayOfWeek + 1) % 7); break;
		case u'y': Result += FString::Printf(TEXT("%02i"), Year % 100); break;
		case u'Y': Result += FString::Printf(TEXT("%04i"), Year); break;
		case u'b': Result += ShortMonthNames[Month - 1]; break;
		case u'B': Result += LongMonthNames[Month - 1]; break;
		case u'm': Result += FString::Printf(TEXT("%02i"), Month); break;
		case u'd': Result += FString::Printf(TEXT("%02i"), Day); break;
		case u'e': Result.AppendInt(Day); break;
		case u'D':
		case u'j': Result += FString::Printf(TEXT("%03i"), GetDayOfYear()); break;
		case u'h':
		case u'I': Result += FString::Printf(TEXT("%02i"), GetHour12()); break;
		case u'l': Result.AppendInt(GetHour12()); break;
		case u'H': Result += FString::Printf(TEXT("%02i"), GetHour()); break;
		case u'M': Result += FString::Printf(TEXT("%02i"), GetMinute()); break;
		case u'S': Result += FString::Printf(TEXT("%02i"), GetSecond()); break;
		case u's':
		case u'f': Result += FString::Printf(TEXT("%03i"), GetMillisecond()); break;
		case u'p': Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case u'P': Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
		case u'F': Result += FString::Printf(TEXT("%04i-%02i-%02i"), Year, Month, Day); break;
		case u'T': Result += FString::Printf(TEXT("%02i:%02i:%02i"), GetHour(), GetMinute(), GetSecond()); break;
		// An unknown letter is written without its percent sign, which is also how %% yields a
		// single %.
		default: Result.AppendChar(*Format); break;
		}
	}
	return Result;
}

// The Z is fixed text and no offset is applied, so the value has to be UTC already. The GMT in
// ToHttpDate works the same way.
FString FDateTime::ToIso8601() const { return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ")); }

FString FDateTime::ToHttpDate() const { return ToString(TEXT("%a, %d %b %Y %H:%M:%S GMT")); }

bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	TArray<FString> Tokens;
	FString Fixed = DateTimeString;
	// With the separators made spaces, 2024.03.01-09.05.07 and 2024-03-01 09:05:07 split into the
	// same six tokens.
	for (TCHAR& C : Fixed)
		if (C == u'-' || C == u':' || C == u'.') C = u' ';
	Fixed.ParseIntoArray(Tokens, TEXT(" "), true);
	if (Tokens.Num() < 6 || Tokens.Num() > 7) return false;
	int32 Fields[7] = {0, 0, 0, 0, 0, 0, 0};
	for (int32 i = 0; i < Tokens.Num(); ++i)
	{
		const TCHAR* P = *Tokens[i];
		if (!ReadNumber(P, Fields[i]) || *P != 0) return false;
	}
	if (!Validate(Fields[0], Fields[1], Fields[2], Fields[3], Fields[4], Fields[5], Fields[6])) return false;
	OutDateTime = FDateTime(Fields[0], Fields[1], Fields[2], Fields[3], Fields[4], Fields[5], Fields[6]);
	return true;
}

// A date alone means midnight, and a time without a zone is taken as UTC.
bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (!DateTimeString) return false;
	const TCHAR* P = DateTimeString;
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
	int64 FractionTicks = 0;
	int64 OffsetMinutes = 0;
	if (!ReadDigits(P, 4, Year) || *P++ != u'-' || !ReadDigits(P, 2, Month) || *P++ != u'-' || !ReadDigits(P, 2, Day)) return false;
	if (*P == u'T' || *P == u't')
	{
		++P;
		if (!ReadDigits(P, 2, Hour) || *P++ != u':' || !ReadDigits(P, 2, Minute) || *P++ != u':' || !ReadDigits(P, 2, Second)) return false;
		if (*P == u'.' || *P == u',')
		{
			++P;
			if (!TChar::IsDigit(*P)) return false;
			// Keep tick precision; further digits are dropped.
			int64 Scale = ETimespan::TicksPerSecond / 10;
			// The first digit is worth 1,000,000 ticks and each further one a tenth of the last,
			// so .25 gives 2,500,000. From the eighth digit on Scale is 0.
			for (; TChar::IsDigit(*P); ++P, Scale /= 10) FractionTicks += (*P - u'0') * Scale;
		}
		if (*P == u'Z' || *P == u'z')
		{
			++P;
		}
		else if (*P == u'+' || *P == u'-')
		{
			const int64 Sign = *P++ == u'-' ? -1 : 1;
			int32 TzHour = 0, TzMinute = 0;
			if (!ReadDigits(P, 2, TzHour)) return false;
			if (*P == u':') ++P;
			if (TChar::IsDigit(*P) && !ReadDigits(P, 2, TzMinute)) return false;
			if (TzHour > 23 || TzMinute > 59) return false;
			OffsetMinutes = Sign * (TzHour * 60 + TzMinute);
		}
	}
	if (*P != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, 0)) return false;
	// Subtracting the offset gives UTC: 2024-03-01T01:30:00+02:00 becomes 2024-02-29 23:30.
	const int64 Result = FDateTime(Year, Month, Day, Hour, Minute, Second).GetTicks() + FractionTicks - OffsetMinutes * ETimespan::TicksPerMinute;
	// Validate saw the fields before the offset was applied, and a zone can still push a time in
	// year 1 or 9999 out of range.
	if (Result < MinValue().GetTicks() || Result > MaxValue().GetTicks()) return false;
	OutDateTime = FDateTime(Result);
	return true;
}

// Tells three layouts apart by the comma after the weekday, the token count and the short or long
// weekday name. The weekday only has to be a known name; it is not compared with the date.
bool FDateTime::ParseHttpDate(const FString& HttpDate, FDateTime& OutDateTime)
{
	TArray<FString> Tokens;
	HttpDate.TrimStartAndEnd().ParseIntoArray(Tokens, TEXT(" "), true);
	if (Tokens.Num() < 4) return false;
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
	FString First = Tokens[0];
	const bool bComma = First.RemoveFromEnd(TEXT(","), ESearchCase::CaseSensitive);
	if (bComma && Tokens.Num() == 6 && FindName(First, ShortDayNames, 7) != INDEX_NONE)
	{
		// Sun, 06 Nov 1994 08:49:37 GMT
		const TCHAR* P = *Tokens[1];
		const TCHAR* Y = *Tokens[3];
		Month = FindName(Tokens[2], ShortMonthNames, 12) + 1;
		if (!ReadDigits(P, 2, Day) || *P || !ReadDigits(Y, 4, Year) || *Y || !ParseClock(Tokens[4], Hour, Minute, Second) || Tokens[5] != TEXT("GMT")) return false;
	}
	else if (bComma && Tokens.Num() == 4 && FindName(First, LongDayNames, 7) != INDEX_NONE)
	{
		// Sunday, 06-Nov-94 08:49:37 GMT
		TArray<FString> Parts;
		Tokens[1].ParseIntoArray(Parts, TEXT("-"), false);
		if (Parts.Num() != 3) return false;
		const TCHAR* P = *Parts[0];
		const TCHAR* Y = *Parts[2];
		Month = FindName(Parts[1], ShortMonthNames, 12) + 1;
		if (!ReadDigits(P, 2, Day) || *P || !ReadDigits(Y, 2, Year) || *Y || !ParseClock(Tokens[2], Hour, Minute, Second) || Tokens[3] != TEXT("GMT")) return false;
		// 94 becomes 1994, while 69 becomes 2069.
		Year += Year < 70 ? 2000 : 1900;
	}
	else if (!bComma && Tokens.Num() == 5 && FindName(First, ShortDayNames, 7) != INDEX_NONE)
	{
		// Sun Nov  6 08:49:37 1994
		const TCHAR* P = *Tokens[2];
		const TCHAR* Y = *Tokens[4];
		Month = FindName(Tokens[1], ShortMonthNames, 12) + 1;
		// The day may be one digit padded with a space. The split drops the extra space, so
		// ReadNumber is used where ReadDigits would demand two digits.
		if (!ReadNumber(P, Day) || *P || !ReadDigits(Y, 4, Year) || *Y || !ParseClock(Tokens[3], Hour, Minute, Second)) return false;
	}
	else
	{
		return false;
	}
	if (!Validate(Year, Month, Day, Hour, Minute, Second, 0)) return false;
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second);
	return true;
}

// FTimespan

void FTimespan::Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
{
	// Summed in 128 bits because 2,147,483,647 days alone is about 1.9e21 ticks, while int64 ends
	// near 9.2e18. The range can then be tested before narrowing.
	const __int128 Total = static_cast<__int128>(Days) * ETimespan::TicksPerDay + static_cast<__int128>(Hours) * ETimespan::TicksPerHour +
						   static_cast<__int128>(Minutes) * ETimespan::TicksPerMinute + static_cast<__int128>(Seconds) * ETimespan::TicksPerSecond +
						   FractionNano / ETimespan::NanosecondsPerTick;
	check(Total >= ETimespan::MinTicks && Total <= ETimespan::MaxTicks);
	Ticks = static_cast<int64>(Total);
}

FTimespan FTimespan::FromTicksRounded(double InTicks)
{
	if (std::isnan(InTicks)) return Zero();
	// As a double this literal is 2^63, one more than int64 can hold, so equality must be caught
	// too. Casting an out-of-range double is undefined, hence the tests come first.
	if (InTicks >= 9223372036854775807.0) return MaxValue();
	if (InTicks <= -9223372036854775808.0) return MinValue();
	return FTimespan(static_cast<int64>(std::round(InTicks)));
}

FString FTimespan::ToString() const { return ToString(GetDays() == 0 ? TEXT("%h:%m:%s.%f") : TEXT("%d.%h:%m:%s.%f")); }

FString FTimespan::ToString(const TCHAR* Format) const
{
	FString Result;
	// The sign is written once up front, and Abs keeps it out of the parts that follow.
	if (Ticks < 0) Result.AppendChar(u'-');
	if (!Format) return Result;
	auto Abs = [](int32 V) { return V < 0 ? -V : V; };
	for (; *Format; ++Format)
	{
		if (*Format != u'%' || Format[1] == 0)
		{
			Result.AppendChar(*Format);
			continue;
		}
		switch (*++Format)
		{
		case u'd': Result.AppendInt(Abs(GetDays())); break;
		case u'D': Result += FString::Printf(TEXT("%08i"), Abs(GetDays())); break;
		case u'h': Result += FString::Printf(TEXT("%02i"), Abs(GetHours())); break;
		case u'm': Result += FString::Printf(TEXT("%02i"), Abs(GetMinutes())); break;
		case u's': Result += FString::Printf(TEXT("%02i"), Abs(GetSeconds())); break;
		case u'f': Result += FString::Printf(TEXT("%03i"), Abs(GetFractionMilli())); break;
		case u'u': Result += FString::Printf(TEXT("%06i"), Abs(GetFractionMicro())); break;
		case u't': Result += FString::Printf(TEXT("%07i"), Abs(GetFractionTicks())); break;
		case u'n': Result += FString::Printf(TEXT("%09i"), Abs(GetFractionNano())); break;
		default: Result.AppendChar(*Format); break;
		}
	}
	return Result;
}

bool FTimespan::Parse(const FString& TimespanString, FTimespan& OutTimespan)
{
	const TCHAR* P = *TimespanString;
	bool bNegative = false;
	if (*P == u'-' || *P == u'+') bNegative = *P++ == u'-';
	int32 Days = 0, Hours = 0, Minutes = 0, Seconds = 0;
	int32 First = 0;
	if (!ReadNumber(P, First)) return false;
	// The first number is days if a dot follows, hours if not: 1.02:03:04 is one day and two
	// hours, 02:03:04 just two hours.
	if (*P == u'.')
	{
		++P;
		Days = First;
		if (!ReadNumber(P, Hours)) return false;
	}
	else
	{
		Hours = First;
	}
	if (*P++ != u':' || !ReadDigits(P, 2, Minutes) || *P++ != u':' || !ReadDigits(P, 2, Seconds)) return false;
	int64 FractionTicks = 0;
	if (*P == u'.')
	{
		++P;
		if (!TChar::IsDigit(*P)) return false;
		int64 Scale = ETimespan::TicksPerSecond / 10;
		for (; TChar::IsDigit(*P); ++P, Scale /= 10) FractionTicks += (*P - u'0') * Scale;
	}
	if (*P != 0 || Hours > 23 || Minutes > 59 || Seconds > 59) return false;
	const __int128 Total = static_cast<__int128>(Days) * ETimespan::TicksPerDay + static_cast<__int128>(Hours) * ETimespan::TicksPerHour +
						   Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond + FractionTicks;
	// Total is not negative here, so once it is at most MaxTicks its negation fits in an int64 as
	// well.
	if (Total > ETimespan::MaxTicks) return false;
	OutTimespan = FTimespan(static_cast<int64>(bNegative ? -Total : Total));
	return true;
}
