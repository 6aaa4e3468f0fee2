/*
 * Holds one table of stats and their groups, filled by registration and read back as copies.
 * Registering a stat also registers its group, and a name already known keeps its first entry, so
 * several places can declare the same stat and share its counters. The mutex guards the two lists,
 * while the counters are atomics that can change without it.
 */
#include "Stats/Stats.h"

#include <memory>
#include <mutex>
#include <vector>

namespace QLX::Stats
{
namespace
{
struct FRegistry
{
	// Not recursive: the Locked helpers and Snapshot expect the caller to hold it, and must not
	// call the public functions, which lock it again.
	std::mutex Mutex;
	// Held by value, so adding a group may move the others. A pointer from FindGroupLocked must
	// not outlive the lock, which is why FindGroup returns a copy.
	std::vector<FStatGroupInfo> Groups;
	std::vector<std::unique_ptr<FStatData>> Stats;  // stable addresses: TStatId points at them

	FStatGroupInfo* FindGroupLocked(const FName& Name)
	{
		for (FStatGroupInfo& Group : Groups)
		{
			if (Group.Name == Name)
			{
				return &Group;
			}
		}
		return nullptr;
	}

	FStatData* FindStatLocked(const FName& Name)
	{
		for (const std::unique_ptr<FStatData>& Stat : Stats)
		{
			if (Stat->Name == Name)
			{
				return Stat.get();
			}
		}
		return nullptr;
	}

	void AddGroupLocked(const TCHAR* GroupName, const TCHAR* Description, const TCHAR* Category)
	{
		const FName Name(GroupName);
		// The first description and category win; later ones for the same name are dropped
		// silently.
		if (!FindGroupLocked(Name))
		{
			Groups.push_back(FStatGroupInfo{Name, FString(Description), FString(Category)});
		}
	}

	FStatInfo Snapshot(const FStatData& Stat)
	{
		FStatInfo Info;
		Info.Name = Stat.Name;
		Info.Description = Stat.Description;
		Info.Group = Stat.Group;
		// The category comes from the group's own entry, and stays empty if there is no such
		// group.
		if (const FStatGroupInfo* Group = FindGroupLocked(Stat.Group))
		{
			Info.Category = Group->Category;
		}
		Info.Type = Stat.Type;
		// Each load is whole, but the three need not belong to the same moment: a count of 5 may
		// come with the cycles of 4 calls.
		Info.CallCount = Stat.CallCount.load(std::memory_order_relaxed);
		Info.TotalCycles = Stat.TotalCycles.load(std::memory_order_relaxed);
		Info.Value = Stat.Value.load(std::memory_order_relaxed);
		return Info;
	}
};

// The table is made on the first call, so registrants that run during static initialisation find
// it whatever their order.
FRegistry& Registry()
{
	// Never destroyed: stats are charged until the last thread ends.
	static FRegistry* Instance = new FRegistry;
	return *Instance;
}
}

void RegisterGroup(const TCHAR* GroupName, const TCHAR* Description, const TCHAR* Category)
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.AddGroupLocked(GroupName, Description, Category);
}

// The returned pointer stays good for the rest of the program, since stats are never removed.
FStatData* RegisterStat(const TCHAR* StatName, const TCHAR* Description, const TCHAR* GroupName, const TCHAR* GroupDescription,
	const TCHAR* GroupCategory, EStatType Type)
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.AddGroupLocked(GroupName, GroupDescription, GroupCategory);
	const FName Name(StatName);
	// The existing stat is returned unchanged, even if the description, group or type given now
	// differs. The group named in this call has been added all the same.
	if (FStatData* Existing = R.FindStatLocked(Name))
	{
		return Existing;
	}
	auto Stat = std::make_unique<FStatData>();
	Stat->Name = Name;
	Stat->Description = Description;
	Stat->Group = FName(GroupName);
	Stat->Type = Type;
	R.Stats.push_back(std::move(Stat));
	return R.Stats.back().get();
}

TOptional<FStatGroupInfo> FindGroup(const FName& GroupName)
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	if (const FStatGroupInfo* Group = R.FindGroupLocked(GroupName))
	{
		return TOptional<FStatGroupInfo>(*Group);
	}
	return TOptional<FStatGroupInfo>();
}

TOptional<FStatInfo> FindStat(const FName& StatName)
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	if (const FStatData* Stat = R.FindStatLocked(StatName))
	{
		return TOptional<FStatInfo>(R.Snapshot(*Stat));
	}
	return TOptional<FStatInfo>();
}

TArray<FStatInfo> AllStats()
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	TArray<FStatInfo> Result;
	for (const std::unique_ptr<FStatData>& Stat : R.Stats)
	{
		Result.Add(R.Snapshot(*Stat));
	}
	return Result;
}

TArray<FStatGroupInfo> AllGroups()
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	TArray<FStatGroupInfo> Result;
	for (const FStatGroupInfo& Group : R.Groups)
	{
		Result.Add(Group);
	}
	return Result;
}

// Clears the counters but keeps the entries, so pointers handed out by RegisterStat remain valid.
// A thread that charges a stat meanwhile may leave it above zero.
void ResetAll()
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	for (const std::unique_ptr<FStatData>& Stat : R.Stats)
	{
		Stat->CallCount.store(0, std::memory_order_relaxed);
		Stat->TotalCycles.store(0, std::memory_order_relaxed);
		Stat->Value.store(0.0, std::memory_order_relaxed);
	}
}
}

// The engine's own groups, declared in the header without a registrant.
static const QLX::Stats::FStatGroupRegistrant GTickablesGroup(FStatGroup_STATGROUP_Tickables::GetGroupName(),
	FStatGroup_STATGROUP_Tickables::GetDescription(), FStatGroup_STATGROUP_Tickables::GetGroupCategory());
// A group registered here can be found even before any stat in it is registered.
static const QLX::Stats::FStatGroupRegistrant GQuickGroup(FStatGroup_STATGROUP_Quick::GetGroupName(),
	FStatGroup_STATGROUP_Quick::GetDescription(), FStatGroup_STATGROUP_Quick::GetGroupCategory());
static const QLX::Stats::FStatGroupRegistrant GGameGroup(FStatGroup_STATGROUP_Game::GetGroupName(),
	FStatGroup_STATGROUP_Game::GetDescription(), FStatGroup_STATGROUP_Game::GetGroupCategory());
static const QLX::Stats::FStatGroupRegistrant GThreadingGroup(FStatGroup_STATGROUP_Threading::GetGroupName(),
	FStatGroup_STATGROUP_Threading::GetDescription(), FStatGroup_STATGROUP_Threading::GetGroupCategory());
