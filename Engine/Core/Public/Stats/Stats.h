#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/PlatformTime.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

#include <atomic>

// Named counters. Groups and stats register by name during static initialisation (a stat
// declared inside a function registers on its first use); counters are atomics, safe to
// update from any thread. Cycles are FPlatformTime::Cycles64() ticks.

#define STATCAT_Advanced TEXT("STATCAT_Advanced")

namespace QLX::Stats
{
enum class EStatType : uint8
{
	Cycle,
	DwordCounter,
	FloatCounter,
	Memory,
};

// A live stat; lives as long as the process.
struct FStatData
{
	FName Name;
	FString Description;
	FName Group;
	EStatType Type = EStatType::Cycle;
	std::atomic<uint64> CallCount{0};
	std::atomic<uint64> TotalCycles{0};
	std::atomic<double> Value{0.0};
};

struct FStatGroupInfo
{
	FName Name;
	FString Description;
	FString Category;
};

// A snapshot of one stat.
struct FStatInfo
{
	FName Name;
	FString Description;
	FName Group;
	FString Category;
	EStatType Type = EStatType::Cycle;
	uint64 CallCount = 0;
	uint64 TotalCycles = 0;
	double Value = 0.0;
};

// Idempotent: registering a name again returns what is there.
void RegisterGroup(const TCHAR* GroupName, const TCHAR* Description, const TCHAR* Category);
FStatData* RegisterStat(const TCHAR* StatName, const TCHAR* Description, const TCHAR* GroupName, const TCHAR* GroupDescription,
	const TCHAR* GroupCategory, EStatType Type);

TOptional<FStatGroupInfo> FindGroup(const FName& GroupName);
TOptional<FStatInfo> FindStat(const FName& StatName);
// Registration order.
TArray<FStatInfo> AllStats();
TArray<FStatGroupInfo> AllGroups();
// Zeroes every count, cycle total and value; registrations stay.
void ResetAll();
}

// Which stat a piece of work is charged to; the default one is empty and charges nothing.
struct TStatId
{
	constexpr TStatId() = default;
	constexpr explicit TStatId(QLX::Stats::FStatData* InData) : Data(InData) {}
	constexpr bool IsValidStat() const { return Data != nullptr; }
	constexpr bool IsNone() const { return Data == nullptr; }
	FName GetName() const { return Data ? Data->Name : FName(); }
	QLX::Stats::FStatData* GetData() const { return Data; }
	bool operator==(const TStatId& Other) const { return Data == Other.Data; }
	bool operator!=(const TStatId& Other) const { return Data != Other.Data; }

private:
	QLX::Stats::FStatData* Data = nullptr;
};

namespace QLX::Stats
{
// What a stat declaration constructs: registers the stat (and its group) and keeps it.
class FStatRegistrant
{
public:
	FStatRegistrant(const TCHAR* StatName, const TCHAR* Description, const TCHAR* GroupName, const TCHAR* GroupDescription,
		const TCHAR* GroupCategory, EStatType Type)
		: Data(RegisterStat(StatName, Description, GroupName, GroupDescription, GroupCategory, Type))
	{
	}
	TStatId GetStatId() const { return TStatId(Data); }

private:
	FStatData* Data;
};

class FStatGroupRegistrant
{
public:
	FStatGroupRegistrant(const TCHAR* GroupName, const TCHAR* Description, const TCHAR* Category)
	{
		RegisterGroup(GroupName, Description, Category);
	}
};

inline void AddToCounter(TStatId Stat, double Amount)
{
	if (FStatData* Data = Stat.GetData())
	{
		Data->Value.fetch_add(Amount, std::memory_order_relaxed);
	}
}

inline void SetCounter(TStatId Stat, double Amount)
{
	if (FStatData* Data = Stat.GetData())
	{
		Data->Value.store(Amount, std::memory_order_relaxed);
	}
}
}

// Adds one call and the cycles the scope took to a stat.
class FScopeCycleCounter
{
public:
	explicit FScopeCycleCounter(TStatId InStatId, bool bCondition = true)
		: Data(bCondition ? InStatId.GetData() : nullptr), StartCycles(Data ? FPlatformTime::Cycles64() : 0)
	{
	}
	~FScopeCycleCounter()
	{
		if (Data)
		{
			const uint64 EndCycles = FPlatformTime::Cycles64();
			Data->TotalCycles.fetch_add(EndCycles >= StartCycles ? EndCycles - StartCycles : 0, std::memory_order_relaxed);
			Data->CallCount.fetch_add(1, std::memory_order_relaxed);
		}
	}
	FScopeCycleCounter(const FScopeCycleCounter&) = delete;
	FScopeCycleCounter& operator=(const FScopeCycleCounter&) = delete;

private:
	QLX::Stats::FStatData* Data;
	uint64 StartCycles;
};

// A group: DECLARE_STATS_GROUP(TEXT("FileWriteThread"), STATGROUP_FileWriteThread, STATCAT_Advanced);
// may sit in a header; each file that includes it registers the same group once more (no-op).
#define DECLARE_STATS_GROUP_STRUCT(GroupDesc, GroupId, GroupCat) \
	struct FStatGroup_##GroupId \
	{ \
		static const TCHAR* GetGroupName() { return TEXT(#GroupId); } \
		static const TCHAR* GetDescription() { return GroupDesc; } \
		static const TCHAR* GetGroupCategory() { return GroupCat; } \
	}
#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat) \
	DECLARE_STATS_GROUP_STRUCT(GroupDesc, GroupId, GroupCat); \
	[[maybe_unused]] static const ::QLX::Stats::FStatGroupRegistrant StatGroupRegistrant_##GroupId(TEXT(#GroupId), GroupDesc, GroupCat)
#define DECLARE_STATS_GROUP_VERBOSE(GroupDesc, GroupId, GroupCat) DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define DECLARE_STATS_GROUP_MAYBE_COMPILED_OUT(GroupDesc, GroupId, GroupCat, CompileIn) DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)

// Groups of the engine itself (registered by the core).
DECLARE_STATS_GROUP_STRUCT(TEXT("Tickables"), STATGROUP_Tickables, STATCAT_Advanced);
DECLARE_STATS_GROUP_STRUCT(TEXT("Quick"), STATGROUP_Quick, STATCAT_Advanced);
DECLARE_STATS_GROUP_STRUCT(TEXT("Game"), STATGROUP_Game, STATCAT_Advanced);
DECLARE_STATS_GROUP_STRUCT(TEXT("Threading"), STATGROUP_Threading, STATCAT_Advanced);

#define QLX_STAT_REGISTRANT_ARGS(CounterName, StatId, GroupId, Type) \
	TEXT(#StatId), CounterName, FStatGroup_##GroupId::GetGroupName(), FStatGroup_##GroupId::GetDescription(), \
		FStatGroup_##GroupId::GetGroupCategory(), ::QLX::Stats::EStatType::Type

// A stat private to one file, or to one function when declared inside it.
#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId) \
	static ::QLX::Stats::FStatRegistrant StatPtr_##StatId(QLX_STAT_REGISTRANT_ARGS(CounterName, StatId, GroupId, Cycle))
#define DECLARE_DWORD_COUNTER_STAT(CounterName, StatId, GroupId) \
	static ::QLX::Stats::FStatRegistrant StatPtr_##StatId(QLX_STAT_REGISTRANT_ARGS(CounterName, StatId, GroupId, DwordCounter))
#define DECLARE_FLOAT_COUNTER_STAT(CounterName, StatId, GroupId) \
	static ::QLX::Stats::FStatRegistrant StatPtr_##StatId(QLX_STAT_REGISTRANT_ARGS(CounterName, StatId, GroupId, FloatCounter))
#define DECLARE_MEMORY_STAT(CounterName, StatId, GroupId) \
	static ::QLX::Stats::FStatRegistrant StatPtr_##StatId(QLX_STAT_REGISTRANT_ARGS(CounterName, StatId, GroupId, Memory))
#define DECLARE_DWORD_ACCUMULATOR_STAT(CounterName, StatId, GroupId) DECLARE_DWORD_COUNTER_STAT(CounterName, StatId, GroupId)
#define DECLARE_FLOAT_ACCUMULATOR_STAT(CounterName, StatId, GroupId) DECLARE_FLOAT_COUNTER_STAT(CounterName, StatId, GroupId)

// A stat shared between files: the _EXTERN form in a header, DEFINE_STAT(StatId) in one file.
// The export argument is accepted and ignored (every symbol of a module is visible).
#define QLX_DECLARE_STAT_EXTERN(CounterName, StatId, GroupId, Type) \
	struct FStat_##StatId \
	{ \
		static const TCHAR* GetDescription() { return CounterName; } \
		using TGroup = FStatGroup_##GroupId; \
		static constexpr ::QLX::Stats::EStatType StatType = ::QLX::Stats::EStatType::Type; \
	}; \
	extern ::QLX::Stats::FStatRegistrant StatPtr_##StatId
#define DECLARE_CYCLE_STAT_EXTERN(CounterName, StatId, GroupId, API) QLX_DECLARE_STAT_EXTERN(CounterName, StatId, GroupId, Cycle)
#define DECLARE_DWORD_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API) QLX_DECLARE_STAT_EXTERN(CounterName, StatId, GroupId, DwordCounter)
#define DECLARE_FLOAT_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API) QLX_DECLARE_STAT_EXTERN(CounterName, StatId, GroupId, FloatCounter)
#define DECLARE_MEMORY_STAT_EXTERN(CounterName, StatId, GroupId, API) QLX_DECLARE_STAT_EXTERN(CounterName, StatId, GroupId, Memory)
#define DECLARE_DWORD_ACCUMULATOR_STAT_EXTERN(CounterName, StatId, GroupId, API) DECLARE_DWORD_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API)
#define DECLARE_FLOAT_ACCUMULATOR_STAT_EXTERN(CounterName, StatId, GroupId, API) DECLARE_FLOAT_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API)
#define DEFINE_STAT(StatId) \
	::QLX::Stats::FStatRegistrant StatPtr_##StatId(TEXT(#StatId), FStat_##StatId::GetDescription(), FStat_##StatId::TGroup::GetGroupName(), \
		FStat_##StatId::TGroup::GetDescription(), FStat_##StatId::TGroup::GetGroupCategory(), FStat_##StatId::StatType)

#define GET_STATID(StatId) (StatPtr_##StatId.GetStatId())
#define GET_STATFNAME(StatId) (GET_STATID(StatId).GetName())

#define SCOPE_CYCLE_COUNTER(StatId) FScopeCycleCounter CycleCount_##StatId(GET_STATID(StatId))
#define CONDITIONAL_SCOPE_CYCLE_COUNTER(StatId, bCondition) FScopeCycleCounter CycleCount_##StatId(GET_STATID(StatId), bCondition)
#define DECLARE_SCOPE_CYCLE_COUNTER(CounterName, StatId, GroupId) \
	DECLARE_CYCLE_STAT(CounterName, StatId, GroupId); \
	SCOPE_CYCLE_COUNTER(StatId)
#define QUICK_SCOPE_CYCLE_COUNTER(StatId) DECLARE_SCOPE_CYCLE_COUNTER(TEXT(#StatId), StatId, STATGROUP_Quick)
// In a function returning TStatId: declares the stat on first use and returns it.
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) \
	DECLARE_CYCLE_STAT(TEXT(#StatId), StatId, GroupId); \
	return GET_STATID(StatId)

#define INC_DWORD_STAT(StatId) ::QLX::Stats::AddToCounter(GET_STATID(StatId), 1.0)
#define DEC_DWORD_STAT(StatId) ::QLX::Stats::AddToCounter(GET_STATID(StatId), -1.0)
#define INC_DWORD_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), static_cast<double>(Amount))
#define DEC_DWORD_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), -static_cast<double>(Amount))
#define SET_DWORD_STAT(StatId, Value) ::QLX::Stats::SetCounter(GET_STATID(StatId), static_cast<double>(Value))
#define INC_FLOAT_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), static_cast<double>(Amount))
#define DEC_FLOAT_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), -static_cast<double>(Amount))
#define SET_FLOAT_STAT(StatId, Value) ::QLX::Stats::SetCounter(GET_STATID(StatId), static_cast<double>(Value))
#define INC_MEMORY_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), static_cast<double>(Amount))
#define DEC_MEMORY_STAT_BY(StatId, Amount) ::QLX::Stats::AddToCounter(GET_STATID(StatId), -static_cast<double>(Amount))
#define SET_MEMORY_STAT(StatId, Value) ::QLX::Stats::SetCounter(GET_STATID(StatId), static_cast<double>(Value))
