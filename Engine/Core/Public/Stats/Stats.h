#pragma once

#include "CoreTypes.h"

// Stats are not collected; the names exist so call sites compile.
struct TStatId
{
	constexpr TStatId() = default;
	constexpr bool IsValidStat() const { return false; }
};

#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define DECLARE_CYCLE_STAT_EXTERN(CounterName, StatId, GroupId, API)
#define DEFINE_STAT(Stat)
#define DECLARE_DWORD_COUNTER_STAT(CounterName, StatId, GroupId)
#define DECLARE_FLOAT_COUNTER_STAT(CounterName, StatId, GroupId)
#define DECLARE_MEMORY_STAT(CounterName, StatId, GroupId)
#define GET_STATID(Stat) (TStatId())
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define CONDITIONAL_SCOPE_CYCLE_COUNTER(Stat, bCondition)
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId()
#define INC_DWORD_STAT(StatId)
#define DEC_DWORD_STAT(StatId)
#define INC_DWORD_STAT_BY(StatId, Amount)
#define DEC_DWORD_STAT_BY(StatId, Amount)
#define SET_DWORD_STAT(StatId, Value)
#define SET_FLOAT_STAT(StatId, Value)
