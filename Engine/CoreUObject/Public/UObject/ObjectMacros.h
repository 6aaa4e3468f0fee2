/*
 * Supplies the flag vocabulary of the object system: bit sets for objects, classes, properties,
 * functions and structs, plus the operators that combine them without losing the enum type.
 * UObject, UClass and UFunction store such sets and test them with masks, where any-tests compare
 * against zero and all-tests compare against the mask. The replication conditions, by contrast,
 * are plain numbers and must be compared for equality. The annotation macros at the end expand to
 * nothing, while the result macros give native call signatures one shared parameter.
 */
#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Each operator goes through the underlying integer and casts back, so a combination keeps its
// enum type and can be assigned to a flags field. The complement also sets bits that no enumerator
// names, which is harmless in a clearing mask such as the one in UObject::ClearFlags. The logical
// not is true only when no bit at all is set. Use it at namespace scope, after the enum is
// complete.
#define QLX_ENUM_CLASS_FLAGS(Enum)                                                                                         \
	inline constexpr Enum operator|(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) | static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator&(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) & static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator~(Enum A) { return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A)); } \
	inline constexpr Enum& operator|=(Enum& A, Enum B) { return A = A | B; }                                              \
	inline constexpr Enum& operator&=(Enum& A, Enum B) { return A = A & B; }                                              \
	inline constexpr bool operator!(Enum A) { return !static_cast<std::underlying_type_t<Enum>>(A); }
#define ENUM_CLASS_FLAGS(Enum) QLX_ENUM_CLASS_FLAGS(Enum)

// True when at least one bit of Contains is set. With Flags 5 and Contains 6 the shared bit is 4,
// so the result is true. An empty Contains gives false.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return (static_cast<std::underlying_type_t<Enum>>(Flags) & static_cast<std::underlying_type_t<Enum>>(Contains)) != 0;
}
// Comparing with Contains rather than zero demands every bit: Flags 5 and Contains 6 share only 4,
// which is not 6, so the result is false. An empty Contains gives true, the opposite of
// EnumHasAnyFlags.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	return (static_cast<std::underlying_type_t<Enum>>(Flags) & static_cast<std::underlying_type_t<Enum>>(Contains)) ==
		   static_cast<std::underlying_type_t<Enum>>(Contains);
}

enum EObjectFlags : uint32
{
	// The bit positions below have gaps, so a new flag must take an unused one; two names on one
	// bit could not be told apart.
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_Transactional = 1u << 3,
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_MarkAsRootSet = 1u << 7,
	RF_TagGarbageTemp = 1u << 8,
	RF_NeedInitialization = 1u << 9,
	RF_NeedLoad = 1u << 10,
	RF_NeedPostLoad = 1u << 12,
	RF_BeginDestroyed = 1u << 15,
	RF_FinishDestroyed = 1u << 16,
	RF_DefaultSubObject = 1u << 18,
	RF_WasLoaded = 1u << 19,
	RF_LoadCompleted = 1u << 21,
	RF_InheritableComponentTemplate = 1u << 22,
	RF_StrongRefOnFrame = 1u << 24,
	// Kept by the object system itself.
	RF_RootSet = 1u << 28,
	// UObject::IsPendingKill tests this bit alone, while IsPendingKillOrUnreachable tests it
	// together with the next one in a single mask, 0x60000000.
	RF_PendingKill = 1u << 29,
	RF_Unreachable = 1u << 30,
	// Covers the system bits as well, so passing it to ClearFlags would also drop RF_RootSet and
	// RF_PendingKill.
	RF_AllFlags = 0xffffffffu,
};
QLX_ENUM_CLASS_FLAGS(EObjectFlags)

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	CLASS_Native = 1u << 7,
	CLASS_NotPlaceable = 1u << 9,
	CLASS_PerObjectConfig = 1u << 10,
	CLASS_EditInlineNew = 1u << 12,
	CLASS_CollapseCategories = 1u << 13,
	CLASS_Interface = 1u << 14,
	CLASS_Const = 1u << 16,
	CLASS_MinimalAPI = 1u << 19,
	CLASS_RequiredAPI = 1u << 20,
	CLASS_DefaultToInstanced = 1u << 21,
	CLASS_HasInstancedReference = 1u << 23,
	CLASS_Hidden = 1u << 24,
	CLASS_Deprecated = 1u << 25,
	CLASS_HideDropDown = 1u << 26,
	CLASS_GlobalUserConfig = 1u << 27,
	CLASS_Intrinsic = 1u << 28,
	CLASS_Constructed = 1u << 29,
	CLASS_ConfigDoNotCheckDefaults = 1u << 30,
	// The unsigned literal matters for the top bit: the value is 0x80000000, which does not fit a
	// signed 32-bit integer.
	CLASS_NewerVersionExists = 1u << 31,
};
QLX_ENUM_CLASS_FLAGS(EClassFlags)

enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 1ull << 0,
	CPF_ConstParm = 1ull << 1,
	CPF_BlueprintVisible = 1ull << 2,
	CPF_ExportObject = 1ull << 3,
	CPF_BlueprintReadOnly = 1ull << 4,
	CPF_Net = 1ull << 5,
	CPF_EditFixedSize = 1ull << 6,
	CPF_Parm = 1ull << 7,
	CPF_OutParm = 1ull << 8,
	CPF_ZeroConstructor = 1ull << 9,
	CPF_ReturnParm = 1ull << 10,
	CPF_DisableEditOnTemplate = 1ull << 11,
	CPF_Transient = 1ull << 13,
	CPF_Config = 1ull << 14,
	CPF_DisableEditOnInstance = 1ull << 16,
	CPF_EditConst = 1ull << 17,
	CPF_GlobalConfig = 1ull << 18,
	CPF_InstancedReference = 1ull << 19,
	CPF_DuplicateTransient = 1ull << 21,
	CPF_SaveGame = 1ull << 24,
	CPF_NoClear = 1ull << 25,
	CPF_ReferenceParm = 1ull << 27,
	CPF_BlueprintAssignable = 1ull << 28,
	CPF_Deprecated = 1ull << 29,
	CPF_IsPlainOldData = 1ull << 30,
	CPF_RepSkip = 1ull << 31,
	// From here on the bits lie above 31, so the 1ull literal and 64-bit storage are required;
	// narrowing a property mask to uint32 would silently lose them.
	CPF_RepNotify = 1ull << 32,
	CPF_Interp = 1ull << 33,
	CPF_NonTransactional = 1ull << 34,
	CPF_EditorOnly = 1ull << 35,
	CPF_NoDestructor = 1ull << 36,
	CPF_AutoWeak = 1ull << 38,
	CPF_ContainsInstancedReference = 1ull << 39,
	CPF_AssetRegistrySearchable = 1ull << 40,
	CPF_SimpleDisplay = 1ull << 41,
	CPF_AdvancedDisplay = 1ull << 42,
	CPF_Protected = 1ull << 43,
	CPF_BlueprintCallable = 1ull << 44,
	CPF_BlueprintAuthorityOnly = 1ull << 45,
	CPF_TextExportTransient = 1ull << 46,
	CPF_NonPIEDuplicateTransient = 1ull << 47,
	CPF_ExposeOnSpawn = 1ull << 48,
	CPF_PersistentInstance = 1ull << 49,
	CPF_UObjectWrapper = 1ull << 50,
	CPF_HasGetValueTypeHash = 1ull << 51,
	CPF_NativeAccessSpecifierPublic = 1ull << 52,
	CPF_NativeAccessSpecifierProtected = 1ull << 53,
	CPF_NativeAccessSpecifierPrivate = 1ull << 54,
	CPF_SkipSerialization = 1ull << 55,
	// The owner of an actor: replicated, applied on a client through SetOwner.
	CPF_RepOwner = 1ull << 56,
	// Shorthands used in registration blocks.
	CPF_EditAnywhere = CPF_Edit,
	// Adds a restriction to CPF_Edit, giving 0x10001. All the edit shorthands contain CPF_Edit, so
	// an any-test with one of them matches every editable property; an all-test is needed to tell
	// them apart.
	CPF_EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance,
	CPF_VisibleAnywhere = CPF_Edit | CPF_EditConst,
	// The same bit as CPF_BlueprintVisible: write access is expressed by the absence of
	// CPF_BlueprintReadOnly, so testing for this value also matches read-only properties.
	CPF_BlueprintReadWrite = CPF_BlueprintVisible,
	CPF_BlueprintReadOnlyVisible = CPF_BlueprintVisible | CPF_BlueprintReadOnly,
};
QLX_ENUM_CLASS_FLAGS(EPropertyFlags)

enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_RequiredAPI = 1u << 1,
	FUNC_BlueprintAuthorityOnly = 1u << 2,
	FUNC_BlueprintCosmetic = 1u << 3,
	FUNC_Net = 1u << 6,
	FUNC_NetReliable = 1u << 7,
	FUNC_NetRequest = 1u << 8,
	FUNC_Exec = 1u << 9,
	FUNC_Native = 1u << 10,
	FUNC_Event = 1u << 11,
	FUNC_NetResponse = 1u << 12,
	FUNC_Static = 1u << 13,
	FUNC_NetMulticast = 1u << 14,
	FUNC_UbergraphFunction = 1u << 15,
	FUNC_MulticastDelegate = 1u << 16,
	FUNC_Public = 1u << 17,
	FUNC_Private = 1u << 18,
	FUNC_Protected = 1u << 19,
	FUNC_Delegate = 1u << 20,
	FUNC_NetServer = 1u << 21,
	FUNC_HasOutParms = 1u << 22,
	FUNC_HasDefaults = 1u << 23,
	FUNC_NetClient = 1u << 24,
	FUNC_DLLImport = 1u << 25,
	FUNC_BlueprintCallable = 1u << 26,
	FUNC_BlueprintEvent = 1u << 27,
	FUNC_BlueprintPure = 1u << 28,
	FUNC_EditorOnly = 1u << 29,
	FUNC_Const = 1u << 30,
	FUNC_NetValidate = 1u << 31,
	FUNC_AllFlags = 0xffffffffu,
	// Mask of 0x12040C0 for any-tests; an all-test would demand server, client and multicast at
	// once. The request, response and validate bits are not part of it.
	FUNC_NetFuncFlags = FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast,
};
QLX_ENUM_CLASS_FLAGS(EFunctionFlags)

enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0,
	STRUCT_Native = 1u << 0,
	STRUCT_Atomic = 1u << 4,
	STRUCT_Immutable = 1u << 5,
	STRUCT_NoExport = 1u << 6,
	STRUCT_BlueprintType = 1u << 14,
};
QLX_ENUM_CLASS_FLAGS(EStructFlags)

// Conditions under which a replicated property is sent to a connection.
enum ELifetimeCondition : uint8
{
	// Values are consecutive numbers, not bits: COND_SkipOwner is 3, which equals COND_InitialOnly
	// | COND_OwnerOnly, so masking would confuse them.
	COND_None = 0,
	COND_InitialOnly = 1,
	COND_OwnerOnly = 2,
	COND_SkipOwner = 3,
	COND_SimulatedOnly = 4,
	COND_AutonomousOnly = 5,
	COND_SimulatedOrPhysics = 6,
	COND_InitialOrOwner = 7,
	COND_Custom = 8,
	COND_ReplayOrOwner = 9,
	COND_ReplayOnly = 10,
	COND_SimulatedOnlyNoReplay = 11,
	COND_SimulatedOrPhysicsNoReplay = 12,
	COND_SkipReplay = 13,
	COND_Never = 15,
	// One past the highest usable value. The value 14 is unassigned, so being below this bound
	// does not prove that a number names a condition.
	COND_Max = 16,
};

// Two exclusive choices rather than flags; a zero-initialized value means REPNOTIFY_OnChanged.
enum ELifetimeRepNotifyCondition : uint8
{
	REPNOTIFY_OnChanged = 0,
	REPNOTIFY_Always = 1,
};

namespace EGetByNameFlags
{
	// The namespace keeps short names such as None out of the global scope. No flag operators are
	// generated for this enum, so ErrorIfNotFound | CheckAuthoredName is the integer 5 and needs a
	// cast to become a Type again.
	enum Type
	{
		None = 0,
		ErrorIfNotFound = 1,
		CaseSensitive = 2,
		CheckAuthoredName = 4,
	};
}

// Text import/export flags.
enum EPropertyPortFlags : uint32
{
	// Combinations of these are plain integers too, which suits the integer PortFlags parameters
	// of the text functions in UStruct and ICppStructOps.
	PPF_None = 0,
	PPF_Delimited = 1u << 1,
	PPF_ExternalEditor = 1u << 3,
	PPF_Copy = 1u << 5,
	PPF_ExportsNotFullyQualified = 1u << 7,
	PPF_SimpleObjectText = 1u << 11,
	PPF_ConfigOnly = 1u << 16,
};

// Annotations kept for readers; the registration block in each source file is
// what the object system reads.
#define UCLASS(...)
// The arguments are discarded by the preprocessor, so editing a specifier here changes nothing at
// run time; the registration block has to change with it.
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UPARAM(...)
#define UDELEGATE(...)
// Neither declares StaticClass nor alters the access level. DECLARE_CLASS_BODY does both and
// leaves the members after it private.
#define GENERATED_BODY(...)
#define GENERATED_UCLASS_BODY(...)
#define GENERATED_USTRUCT_BODY(...)
#define GENERATED_IINTERFACE_BODY(...)
#define GENERATED_UINTERFACE_BODY(...)

#define RESULT_PARAM Z_Param__Result
// Declares the trailing parameter of FNativeFuncPtr and UFunction::Invoke. The pointer itself is
// const, so a body can write the result through it but cannot redirect it; RESULT_PARAM names it
// when forwarding.
#define RESULT_DECL void* const RESULT_PARAM
