#pragma once

#include "UObject/CoreStructs.h"
#include "UObject/GCObject.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/UObjectGlobals.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <utility>

// Registration blocks: each reflected type describes itself in its own source
// file; the object system builds the reflection objects from these blocks.
//
//   IMPLEMENT_QLX_CLASS(AMyActor, TEXT("/Script/QLX"), CLASS_None, TEXT("Game"))
//   {
//       Builder.Property(QLX_MEMBER(Health), CPF_Edit | CPF_BlueprintVisible).Replicated(COND_OwnerOnly);
//       QLX_FUNCTION(Heal, FUNC_BlueprintCallable, {TEXT("Amount")});
//       QLX_FUNCTION_IMPL(ServerFire, FUNC_None, {TEXT("Target")}).Server();
//   }
//
// Each macro names a member once and registers it under that name. A function
// reflected under another name than its C++ one says both, with Builder.Function.

// Name, offset and type of a member, for Builder.Property.
#define QLX_MEMBER(Member) TEXT(#Member), static_cast<int32>(offsetof(ThisClass, Member)), &ThisClass::Member

// A member function of the class: QLX_FUNCTION(Name, Flags, {parameter names}, return name).
#define QLX_FUNCTION(Name, ...) Builder.Function<&ThisClass::Name>(TEXT(#Name) __VA_OPT__(, ) __VA_ARGS__)
// A function whose body is Name_Implementation (remote calls, native events), registered as Name.
#define QLX_FUNCTION_IMPL(Name, ...) Builder.Function<&ThisClass::Name##_Implementation>(TEXT(#Name) __VA_OPT__(, ) __VA_ARGS__)
// In an interface's registration block: a function of its native class, or an
// event whose default body is Interface::Name_Implementation.
#define QLX_INTERFACE_FUNCTION(Interface, Name, ...) Builder.Function<&Interface::Name>(TEXT(#Name) __VA_OPT__(, ) __VA_ARGS__)
#define QLX_INTERFACE_EVENT_IMPL(Interface, Name, ...) Builder.Function<&Interface::Name##_Implementation>(TEXT(#Name) __VA_OPT__(, ) __VA_ARGS__)
// In an enum's registration block: one enumerator, by its name.
#define QLX_ENUM_VALUE(Enumerator) Builder.Value(TEXT(#Enumerator), std::remove_reference_t<decltype(Builder)>::EnumType::Enumerator)

namespace QLX
{
	template <typename T>
	struct TPropertyFactory;

	namespace Private
	{
		template <typename T>
		concept HasStaticStruct = requires { T::StaticStruct(); };
		template <typename T>
		concept HasBaseStructure = requires { TBaseStructure<T>::Get(); };
		template <typename T>
		concept IsStructType = HasStaticStruct<T> || HasBaseStructure<T>;

		template <typename T>
		UScriptStruct* StructOf()
		{
			if constexpr (HasStaticStruct<T>)
				return T::StaticStruct();
			else
				return TBaseStructure<T>::Get();
		}

		template <typename T>
		struct TIsTArray : std::false_type
		{
		};
		template <typename E>
		struct TIsTArray<TArray<E>> : std::true_type
		{
			using Element = E;
		};
		template <typename T>
		struct TIsTSet : std::false_type
		{
		};
		template <typename E>
		struct TIsTSet<TSet<E>> : std::true_type
		{
			using Element = E;
		};
		template <typename T>
		struct TIsTMap : std::false_type
		{
		};
		template <typename K, typename V>
		struct TIsTMap<TMap<K, V>> : std::true_type
		{
			using Key = K;
			using Value = V;
		};
		template <typename T>
		struct TTemplateArg
		{
		};
		template <template <typename> class Tmpl, typename A>
		struct TTemplateArg<Tmpl<A>>
		{
			using Type = A;
		};
		template <typename T, template <typename> class Tmpl>
		struct TIsInstanceOf : std::false_type
		{
		};
		template <typename A, template <typename> class Tmpl>
		struct TIsInstanceOf<Tmpl<A>, Tmpl> : std::true_type
		{
		};

		template <typename T>
		FContainerOps MakeArrayOps()
		{
			FContainerOps Ops;
			Ops.Num = [](const void* V) { return static_cast<const T*>(V)->Num(); };
			Ops.Empty = [](void* V) { static_cast<T*>(V)->Empty(); };
			Ops.Resize = [](void* V, int32 N) { static_cast<T*>(V)->SetNum(N); };
			Ops.GetElement = [](void* V, int32 I) -> void* { return &(*static_cast<T*>(V))[I]; };
			Ops.GetValue = Ops.GetElement;
			Ops.RemoveAt = [](void* V, int32 I) { static_cast<T*>(V)->RemoveAt(I); };
			return Ops;
		}

		template <typename T>
		FContainerOps MakeSetOps()
		{
			using E = typename T::ElementType;
			FContainerOps Ops;
			Ops.Num = [](const void* V) { return static_cast<const T*>(V)->Num(); };
			Ops.Empty = [](void* V) { static_cast<T*>(V)->Empty(); };
			Ops.GetValue = [](void* V, int32 I) -> void* { return static_cast<T*>(V)->begin() + I; };
			Ops.AddElement = [](void* V, const void* Element) { static_cast<T*>(V)->Add(*static_cast<const E*>(Element)); };
			Ops.RemoveAt = [](void* V, int32 I) { static_cast<T*>(V)->Remove(FSetElementId(I)); };
			return Ops;
		}

		template <typename T>
		FContainerOps MakeMapOps()
		{
			using K = typename T::KeyType;
			using V = typename T::ValueType;
			FContainerOps Ops;
			Ops.Num = [](const void* M) { return static_cast<const T*>(M)->Num(); };
			Ops.Empty = [](void* M) { static_cast<T*>(M)->Empty(); };
			Ops.GetValue = [](void* M, int32 I) -> void* { return static_cast<T*>(M)->begin() + I; };
			Ops.AddPair = [](void* M, const void* Key, const void* Value) {
				static_cast<T*>(M)->Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
			};
			Ops.RemoveAt = [](void* M, int32 I) {
				T& Map = *static_cast<T*>(M);
				const K Key = (Map.begin() + I)->Key;
				Map.Remove(Key);
			};
			return Ops;
		}

		template <typename T>
		void ConstructValue(void* P)
		{
			new (P) T();
		}
		template <typename T>
		void DestructValue(void* P)
		{
			static_cast<T*>(P)->~T();
		}
		template <typename T>
		void CopyValue(void* D, const void* S)
		{
			*static_cast<T*>(D) = *static_cast<const T*>(S);
		}

		constexpr int32 AlignUp(int32 Value, int32 Alignment) { return (Value + Alignment - 1) / Alignment * Alignment; }
	}

	// Makes the property that describes a C++ type.
	template <typename T>
	FProperty* CreateProperty(FName Name, int32 Offset, EPropertyFlags Flags)
	{
		using namespace Private;
		FProperty* P = nullptr;
		if constexpr (std::is_same_v<T, bool>)
			P = new FBoolProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, int8>)
			P = new FInt8Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, int16>)
			P = new FInt16Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, int32>)
			P = new FIntProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, int64>)
			P = new FInt64Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, uint8>)
			P = new FByteProperty(Name, Offset, Flags, nullptr);
		else if constexpr (std::is_same_v<T, uint16>)
			P = new FUInt16Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, uint32>)
			P = new FUInt32Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, uint64>)
			P = new FUInt64Property(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, float>)
			P = new FFloatProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, double>)
			P = new FDoubleProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, FString>)
			P = new FStrProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, FName>)
			P = new FNameProperty(Name, Offset, Flags);
		else if constexpr (std::is_same_v<T, FText>)
			P = new FTextProperty(Name, Offset, Flags);
		else if constexpr (std::is_enum_v<T>)
		{
			static_assert(TIsReflectedEnum<T>::value, "enum properties need QLX_DECLARE_ENUM");
			FProperty* Underlying = CreateProperty<std::underlying_type_t<T>>(FName(TEXT("UnderlyingType")), 0, CPF_None);
			P = new FEnumProperty(Name, Offset, Flags, StaticEnum<T>(), static_cast<FNumericProperty*>(Underlying));
		}
		else if constexpr (TIsInstanceOf<T, TEnumAsByte>::value)
		{
			P = new FByteProperty(Name, Offset, Flags, StaticEnum<typename T::EnumType>());
		}
		else if constexpr (std::is_pointer_v<T>)
		{
			using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
			static_assert(std::is_base_of_v<UObject, Pointee>, "pointer properties must point at objects");
			if constexpr (std::is_same_v<Pointee, UClass>)
				P = new FClassProperty(Name, Offset, Flags, UObject::StaticClass());
			else
				P = new FObjectProperty(Name, Offset, Flags, Pointee::StaticClass());
		}
		else if constexpr (TIsInstanceOf<T, TSubclassOf>::value)
			P = new FClassProperty(Name, Offset, Flags, TTemplateArg<T>::Type::StaticClass());
		else if constexpr (TIsInstanceOf<T, TWeakObjectPtr>::value)
			P = new FWeakObjectProperty(Name, Offset, Flags, TTemplateArg<T>::Type::StaticClass());
		else if constexpr (TIsInstanceOf<T, TSoftObjectPtr>::value)
			P = new FSoftObjectProperty(Name, Offset, Flags, TTemplateArg<T>::Type::StaticClass());
		else if constexpr (TIsInstanceOf<T, TSoftClassPtr>::value)
			P = new FSoftClassProperty(Name, Offset, Flags, TTemplateArg<T>::Type::StaticClass());
		else if constexpr (TIsInstanceOf<T, TScriptInterface>::value)
			P = new FInterfaceProperty(Name, Offset, Flags, TTemplateArg<T>::Type::UClassType::StaticClass());
		else if constexpr (TIsTArray<T>::value)
		{
			FProperty* Inner = CreateProperty<typename TIsTArray<T>::Element>(Name, 0, Flags & (CPF_SaveGame | CPF_Transient));
			P = new FArrayProperty(Name, Offset, sizeof(T), alignof(T), Flags, Inner, MakeArrayOps<T>(), &ConstructValue<T>, &DestructValue<T>,
								   &CopyValue<T>);
		}
		else if constexpr (TIsTSet<T>::value)
		{
			FProperty* Elem = CreateProperty<typename TIsTSet<T>::Element>(Name, 0, Flags & (CPF_SaveGame | CPF_Transient));
			P = new FSetProperty(Name, Offset, sizeof(T), alignof(T), Flags, Elem, MakeSetOps<T>(), &ConstructValue<T>, &DestructValue<T>,
								 &CopyValue<T>);
		}
		else if constexpr (TIsTMap<T>::value)
		{
			using K = typename TIsTMap<T>::Key;
			using V = typename TIsTMap<T>::Value;
			using PairType = TPair<K, V>;
			FProperty* KeyProp = CreateProperty<K>(FName(TEXT("Key")), static_cast<int32>(offsetof(PairType, Key)), Flags & (CPF_SaveGame | CPF_Transient));
			FProperty* ValueProp =
				CreateProperty<V>(FName(TEXT("Value")), static_cast<int32>(offsetof(PairType, Value)), Flags & (CPF_SaveGame | CPF_Transient));
			P = new FMapProperty(Name, Offset, sizeof(T), alignof(T), Flags, KeyProp, ValueProp, MakeMapOps<T>(), &ConstructValue<T>,
								 &DestructValue<T>, &CopyValue<T>);
		}
		else if constexpr (std::is_base_of_v<FScriptDelegate, T>)
			P = new FDelegateProperty(Name, Offset, Flags, T::GetSignature());
		else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
			P = new FMulticastDelegateProperty(Name, Offset, Flags | CPF_BlueprintAssignable, T::GetSignature());
		else if constexpr (IsStructType<T>)
			P = new FStructProperty(Name, Offset, Flags, StructOf<T>(), sizeof(T), alignof(T));
		else
			static_assert(sizeof(T) == 0, "type has no reflection");
		P->SetCppTypeId(QLXCppTypeId<T>());
		return P;
	}

	// Chained settings of one registered property.
	class FPropertyBuilder
	{
	public:
		explicit FPropertyBuilder(FProperty* InProperty) : Property(InProperty) {}
		FPropertyBuilder& Replicated(ELifetimeCondition Condition = COND_None)
		{
			Property->SetPropertyFlags(CPF_Net);
			Property->RepCondition = Condition;
			return *this;
		}
		// Notify function run on clients; implies replication.
		FPropertyBuilder& RepNotify(const TCHAR* FunctionName, ELifetimeRepNotifyCondition Condition = REPNOTIFY_OnChanged)
		{
			Property->SetPropertyFlags(CPF_Net | CPF_RepNotify);
			Property->RepNotifyFunc = FName(FunctionName);
			Property->RepNotifyCondition = Condition;
			return *this;
		}
		FPropertyBuilder& Flags(EPropertyFlags InFlags)
		{
			Property->SetPropertyFlags(InFlags);
			return *this;
		}
		FProperty* Get() const { return Property; }

	private:
		FProperty* Property;
	};

	namespace Private
	{
		template <typename T>
		struct TFunctionTraits;
		template <typename R, typename C, typename... A>
		struct TFunctionTraits<R (C::*)(A...)>
		{
			using Return = R;
			using Class = C;
			using Params = std::tuple<A...>;
			static constexpr bool bStatic = false;
			static constexpr bool bConst = false;
		};
		template <typename R, typename C, typename... A>
		struct TFunctionTraits<R (C::*)(A...) const> : TFunctionTraits<R (C::*)(A...)>
		{
			static constexpr bool bConst = true;
		};
		template <typename R, typename... A>
		struct TFunctionTraits<R (*)(A...)>
		{
			using Return = R;
			using Class = void;
			using Params = std::tuple<A...>;
			static constexpr bool bStatic = true;
			static constexpr bool bConst = false;
		};

		// Parameters in order, then the return value, each at its natural alignment.
		template <typename... Ts>
		struct TParamLayout
		{
			static constexpr int32 Count = sizeof...(Ts);
			static constexpr std::array<int32, Count + 1> Offsets = [] {
				std::array<int32, Count + 1> Result{};
				int32 Offset = 0;
				int32 Index = 0;
				((Offset = AlignUp(Offset, static_cast<int32>(alignof(Ts))), Result[Index++] = Offset, Offset += static_cast<int32>(sizeof(Ts))), ...);
				Result[Count] = Offset;
				return Result;
			}();
			static constexpr int32 Alignment = [] {
				int32 A = 1;
				((A = A < static_cast<int32>(alignof(Ts)) ? static_cast<int32>(alignof(Ts)) : A), ...);
				return A;
			}();
			static constexpr int32 Size = AlignUp(Offsets[Count], Alignment);
		};

		template <typename Traits, typename Tuple>
		struct TLayoutFor;
		template <typename Traits, typename... A>
		struct TLayoutFor<Traits, std::tuple<A...>>
		{
			using R = typename Traits::Return;
			using Layout = std::conditional_t<std::is_void_v<R>, TParamLayout<std::remove_cvref_t<A>...>,
											  TParamLayout<std::remove_cvref_t<A>..., std::remove_cvref_t<R>>>;
		};

		template <auto Fn>
		struct TThunk
		{
			using Traits = TFunctionTraits<decltype(Fn)>;
			using Layout = typename TLayoutFor<Traits, typename Traits::Params>::Layout;

			template <size_t... I>
			static decltype(auto) Call(UObject* Context, uint8* Parms, std::index_sequence<I...>)
			{
				if constexpr (Traits::bStatic)
				{
					(void)Context;
					return Fn(static_cast<std::tuple_element_t<I, typename Traits::Params>>(
						*reinterpret_cast<std::remove_cvref_t<std::tuple_element_t<I, typename Traits::Params>>*>(Parms + Layout::Offsets[I]))...);
				}
				else if constexpr (!std::is_base_of_v<UObject, typename Traits::Class>)
				{
					// A member of a native interface: call through the object's interface pointer.
					using C = typename Traits::Class;
					C* Self = static_cast<C*>(Context->GetInterfaceAddress(C::UClassType::StaticClass()));
					return (Self->*Fn)(static_cast<std::tuple_element_t<I, typename Traits::Params>>(
						*reinterpret_cast<std::remove_cvref_t<std::tuple_element_t<I, typename Traits::Params>>*>(Parms + Layout::Offsets[I]))...);
				}
				else
				{
					using C = typename Traits::Class;
					return (static_cast<C*>(Context)->*Fn)(static_cast<std::tuple_element_t<I, typename Traits::Params>>(
						*reinterpret_cast<std::remove_cvref_t<std::tuple_element_t<I, typename Traits::Params>>*>(Parms + Layout::Offsets[I]))...);
				}
			}

			static void Exec(UObject* Context, FFrame& Stack, RESULT_DECL)
			{
				constexpr size_t N = std::tuple_size_v<typename Traits::Params>;
				using R = typename Traits::Return;
				if constexpr (std::is_void_v<R>)
				{
					Call(Context, Stack.Locals, std::make_index_sequence<N>());
				}
				else
				{
					R Result = Call(Context, Stack.Locals, std::make_index_sequence<N>());
					if (RESULT_PARAM) *static_cast<std::remove_cvref_t<R>*>(RESULT_PARAM) = Result;
				}
				Stack.bFinished = true;
			}

			static bool Validate(UObject* Context, void* Parms)
			{
				constexpr size_t N = std::tuple_size_v<typename Traits::Params>;
				return Call(Context, static_cast<uint8*>(Parms), std::make_index_sequence<N>());
			}
		};

		UFunction* NewFunctionObject(UStruct* Owner, const TCHAR* Name, EFunctionFlags Flags);
		// A registration error: logs the member and stops.
		[[noreturn]] void MemberOutsideType(const UStruct* Owner, const TCHAR* Name, int32 Offset, int32 Size, int32 TypeSize);
		void FinishFunction(UFunction* Function);
		void AddInterfaceToClass(UClass* Class, UClass* InterfaceClass, int32 Offset);
	}

	// Chained settings of one registered function.
	class FFunctionBuilder
	{
	public:
		explicit FFunctionBuilder(UFunction* InFunction) : Function(InFunction) {}
		FFunctionBuilder& Server(bool bReliable = true) { return Net(FUNC_NetServer, bReliable); }
		FFunctionBuilder& Client(bool bReliable = true) { return Net(FUNC_NetClient, bReliable); }
		FFunctionBuilder& Multicast(bool bReliable = true) { return Net(FUNC_NetMulticast, bReliable); }
		// Validation run before a server call is accepted.
		template <auto ValidateFn>
		FFunctionBuilder& Validate()
		{
			Function->ValidateFunc = &Private::TThunk<ValidateFn>::Validate;
			Function->FunctionFlags |= FUNC_NetValidate;
			return *this;
		}
		FFunctionBuilder& Flags(EFunctionFlags InFlags)
		{
			Function->FunctionFlags |= InFlags;
			return *this;
		}
		// Declares a parameter of a function whose thunk is written by hand.
		template <typename T>
		FFunctionBuilder& Param(const TCHAR* Name, EPropertyFlags Extra = CPF_None)
		{
			const int32 Offset = Private::AlignUp(Function->GetPropertiesSize(), static_cast<int32>(alignof(T)));
			Function->AddProperty(CreateProperty<T>(FName(Name), Offset, CPF_Parm | Extra));
			const int32 Align = Function->GetMinAlignment() < static_cast<int32>(alignof(T)) ? static_cast<int32>(alignof(T)) : Function->GetMinAlignment();
			Function->SetPropertiesSize(Offset + static_cast<int32>(sizeof(T)), Align);
			Private::FinishFunction(Function);
			return *this;
		}
		UFunction* Get() const { return Function; }

	private:
		FFunctionBuilder& Net(EFunctionFlags Kind, bool bReliable)
		{
			Function->FunctionFlags |= FUNC_Net | Kind;
			if (bReliable) Function->FunctionFlags |= FUNC_NetReliable;
			return *this;
		}
		UFunction* Function;
	};

	// Adds properties and functions to a struct or class being registered.
	template <typename T, typename TTarget>
	class TBuilderBase
	{
	public:
		explicit TBuilderBase(TTarget* InTarget) : Target(InTarget) {}
		TTarget* GetTarget() const { return Target; }

		template <typename M, typename C>
		FPropertyBuilder Property(const TCHAR* Name, int32 Offset, M C::*, EPropertyFlags Flags = CPF_None)
		{
			static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the member must belong to the type being registered");
			// A member lies wholly inside its type: a wrong offset would read and write beside it.
			if (Offset < 0 || static_cast<size_t>(Offset) + sizeof(M) > sizeof(T))
				Private::MemberOutsideType(Target, Name, Offset, static_cast<int32>(sizeof(M)), static_cast<int32>(sizeof(T)));
			FProperty* P = CreateProperty<std::remove_cv_t<M>>(FName(Name), Offset, Flags);
			Target->AddProperty(P);
			return FPropertyBuilder(P);
		}

		// A function whose native body is Fn (member or static).
		template <auto Fn>
		FFunctionBuilder Function(const TCHAR* Name, EFunctionFlags Flags = FUNC_None, std::initializer_list<const TCHAR*> ParamNames = {},
								  const TCHAR* ReturnName = TEXT("ReturnValue"))
		{
			using Traits = Private::TFunctionTraits<decltype(Fn)>;
			using Layout = typename Private::TThunk<Fn>::Layout;
			constexpr size_t N = std::tuple_size_v<typename Traits::Params>;
			checkf(ParamNames.size() == N, "parameter names do not match the function");
			EFunctionFlags AllFlags = Flags | FUNC_Native;
			if constexpr (Traits::bStatic) AllFlags |= FUNC_Static;
			if constexpr (Traits::bConst) AllFlags |= FUNC_Const;
			UFunction* Fun = Private::NewFunctionObject(Target, Name, AllFlags);
			AddParams<typename Traits::Params>(Fun, ParamNames.begin(), Layout::Offsets.data(), std::make_index_sequence<N>());
			using R = typename Traits::Return;
			if constexpr (!std::is_void_v<R>)
			{
				Fun->AddProperty(CreateProperty<std::remove_cvref_t<R>>(FName(ReturnName), Layout::Offsets[N], CPF_Parm | CPF_OutParm | CPF_ReturnParm));
			}
			Fun->SetPropertiesSize(Layout::Size, Layout::Alignment);
			Fun->Func = &Private::TThunk<Fn>::Exec;
			Private::FinishFunction(Fun);
			return FFunctionBuilder(Fun);
		}

		// A function whose thunk is written by hand; describe its parameters with Param<T>.
		FFunctionBuilder NativeFunction(const TCHAR* Name, FNativeFuncPtr Thunk, EFunctionFlags Flags = FUNC_None)
		{
			UFunction* Fun = Private::NewFunctionObject(Target, Name, Flags | FUNC_Native);
			Fun->Func = Thunk;
			Private::FinishFunction(Fun);
			return FFunctionBuilder(Fun);
		}

	protected:
		template <typename Tuple, size_t... I>
		static void AddParams([[maybe_unused]] UFunction* Fun, [[maybe_unused]] const TCHAR* const* Names, [[maybe_unused]] const int32* Offsets, std::index_sequence<I...>)
		{
			(AddParam<std::tuple_element_t<I, Tuple>>(Fun, Names[I], Offsets[I]), ...);
		}
		template <typename A>
		static void AddParam(UFunction* Fun, const TCHAR* Name, int32 Offset)
		{
			EPropertyFlags Flags = CPF_Parm;
			if constexpr (std::is_lvalue_reference_v<A>)
			{
				if constexpr (std::is_const_v<std::remove_reference_t<A>>)
					Flags |= CPF_ConstParm | CPF_ReferenceParm;
				else
					Flags |= CPF_OutParm | CPF_ReferenceParm;
			}
			Fun->AddProperty(CreateProperty<std::remove_cvref_t<A>>(FName(Name), Offset, Flags));
		}

		TTarget* Target;
	};

	template <typename T>
	class TClassBuilder : public TBuilderBase<T, UClass>
	{
	public:
		using TBuilderBase<T, UClass>::TBuilderBase;

		// The class implements a native interface I (with I::UClassType).
		template <typename I>
		void Interface()
		{
			static_assert(std::is_base_of_v<I, T>, "the class must derive from the interface");
			alignas(T) static unsigned char Probe[sizeof(T)];
			T* Fake = reinterpret_cast<T*>(Probe);
			const int32 Offset = static_cast<int32>(reinterpret_cast<char*>(static_cast<I*>(Fake)) - reinterpret_cast<char*>(static_cast<UObject*>(Fake)));
			Private::AddInterfaceToClass(this->Target, I::UClassType::StaticClass(), Offset);
		}
	};

	template <typename T>
	class TStructBuilder : public TBuilderBase<T, UScriptStruct>
	{
	public:
		using TBuilderBase<T, UScriptStruct>::TBuilderBase;
	};

	template <typename E>
	class TEnumBuilder
	{
	public:
		using EnumType = E;
		void Value(const TCHAR* Name, E InValue) { Entries.Add(TPair<FString, int64>(FString(Name), static_cast<int64>(InValue))); }
		TArray<TPair<FString, int64>> Entries;
	};

	namespace Private
	{
		template <typename T>
		concept HasNetSerialize = requires(T& Value, FArchive& Ar, bool& bOutSuccess) {
			{ Value.NetSerialize(Ar, bOutSuccess) } -> std::same_as<bool>;
		};

		template <typename T>
		concept HasImportTextItem = requires(T& Value, const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText) {
			{ Value.ImportTextItem(Buffer, PortFlags, Parent, ErrorText) } -> std::same_as<bool>;
		};
		template <typename T>
		concept HasExportTextItem = requires(const T& Value, FString& Out, const T& Defaults, UObject* Parent, int32 PortFlags) {
			{ Value.ExportTextItem(Out, Defaults, Parent, PortFlags, Parent) } -> std::same_as<bool>;
		};

		template <typename T>
		struct TCppStructOps final : ICppStructOps
		{
			// A serializer of another form would be passed over without a word.
			static_assert(!requires(T& Value, FArchive& Ar, bool& bOutSuccess) { Value.NetSerialize(Ar, nullptr, bOutSuccess); },
						  "NetSerialize takes (FArchive& Ar, bool& bOutSuccess)");
			TCppStructOps()
			{
				Size = sizeof(T);
				Alignment = alignof(T);
			}
			void Construct(void* Dest) const override { new (Dest) T(); }
			void Destruct(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
			void Copy(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
			bool HasIdentical() const override { return requires(const T& A) { A == A; }; }
			bool Identical(const void* A, const void* B) const override
			{
				if constexpr (requires(const T& X) { X == X; })
					return *static_cast<const T*>(A) == *static_cast<const T*>(B);
				else
					return false;
			}
			bool HasNetSerializer() const override { return HasNetSerialize<T>; }
			bool NetSerialize(FArchive& Ar, bool& bOutSuccess, void* Data) const override
			{
				if constexpr (HasNetSerialize<T>)
					return static_cast<T*>(Data)->NetSerialize(Ar, bOutSuccess);
				else
				{
					(void)Ar, (void)Data;
					bOutSuccess = false;
					return false;
				}
			}
			bool HasImportTextItem() const override { return Private::HasImportTextItem<T>; }
			bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText) const override
			{
				if constexpr (Private::HasImportTextItem<T>)
					return static_cast<T*>(Data)->ImportTextItem(Buffer, PortFlags, Parent, ErrorText);
				else
				{
					(void)Buffer, (void)Data, (void)PortFlags, (void)Parent, (void)ErrorText;
					return false;
				}
			}
			bool HasExportTextItem() const override { return Private::HasExportTextItem<T>; }
			bool ExportTextItem(FString& ValueStr, const void* Data, const void* Defaults, UObject* Parent, int32 PortFlags) const override
			{
				if constexpr (Private::HasExportTextItem<T>)
				{
					const T Fallback{};
					const T& DefaultValue = Defaults ? *static_cast<const T*>(Defaults) : Fallback;
					return static_cast<const T*>(Data)->ExportTextItem(ValueStr, DefaultValue, Parent, PortFlags, nullptr);
				}
				else
				{
					(void)ValueStr, (void)Data, (void)Defaults, (void)Parent, (void)PortFlags;
					return false;
				}
			}
		};

		template <typename T>
		UObject* ConstructObject(const FObjectInitializer& Initializer)
		{
			if constexpr (std::is_abstract_v<T>)
			{
				(void)Initializer;
				return nullptr;
			}
			else if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
				return new T(Initializer);
			else
				return new T();
		}

		using FDeferredBuild = void (*)(UStruct* Target);

		UClass* CreateClassObject(const TCHAR* PackageName, const TCHAR* CppName, UClass* SuperClass, EClassFlags Flags, const TCHAR* ConfigName,
								  int32 Size, int32 Alignment, UClass::ClassConstructorType Constructor, FDeferredBuild Build);
		UScriptStruct* CreateStructObject(const TCHAR* PackageName, const TCHAR* CppName, UScriptStruct* SuperStruct, ICppStructOps* Ops,
										  FDeferredBuild Build);
		UEnum* CreateEnumObject(const TCHAR* PackageName, const TCHAR* CppName, UEnumCppForm::Type Form, const TArray<TPair<FString, int64>>& Entries);

		template <typename T>
		void BuildClass(UStruct* Target)
		{
			TClassBuilder<T> Builder(static_cast<UClass*>(Target));
			T::QLXRegisterReflection(Builder);
		}

		template <typename T>
		void BuildStruct(UStruct* Target)
		{
			TStructBuilder<T> Builder(static_cast<UScriptStruct*>(Target));
			T::QLXRegisterReflection(Builder);
		}

		template <typename T>
		UClass* CreateClass(const TCHAR* PackageName, const TCHAR* CppName, EClassFlags Flags, const TCHAR* ConfigName)
		{
			UClass* Super = nullptr;
			if constexpr (!std::is_same_v<T, UObject>) Super = T::Super::StaticClass();
			return CreateClassObject(PackageName, CppName, Super, Flags, ConfigName, sizeof(T), alignof(T), &ConstructObject<T>, &BuildClass<T>);
		}

		// A reflected super struct: one with StaticStruct or a core struct (FVector, ...).
		template <typename T>
		concept HasSuperStruct = requires { typename T::Super; } && IsStructType<typename T::Super>;

		template <typename T>
		UScriptStruct* CreateStruct(const TCHAR* PackageName, const TCHAR* CppName)
		{
			UScriptStruct* Super = nullptr;
			if constexpr (HasSuperStruct<T>) Super = StructOf<typename T::Super>();
			return CreateStructObject(PackageName, CppName, Super, new TCppStructOps<T>(), &BuildStruct<T>);
		}

		template <typename E>
		UEnum* CreateEnum(const TCHAR* PackageName, const TCHAR* CppName, void (*Values)(TEnumBuilder<E>&))
		{
			TEnumBuilder<E> Builder;
			Values(Builder);
			const bool bScoped = !std::is_convertible_v<E, std::underlying_type_t<E>>;
			const bool bNamespaced = FString(CppName).Contains(TEXT("::"));
			return CreateEnumObject(PackageName, CppName, bScoped ? UEnumCppForm::EnumClass : bNamespaced ? UEnumCppForm::Namespaced : UEnumCppForm::Regular,
									Builder.Entries);
		}

		template <typename D, typename Sig>
		struct TSignatureParams;
		template <typename D, typename R, typename... A>
		struct TSignatureParams<D, R(A...)>
		{
			using Layout = std::conditional_t<std::is_void_v<R>, TParamLayout<std::remove_cvref_t<A>...>, TParamLayout<std::remove_cvref_t<A>..., R>>;

			template <typename P>
			static constexpr EPropertyFlags FlagsOf()
			{
				return CPF_Parm | (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> ? CPF_OutParm | CPF_ReferenceParm : CPF_None);
			}

			template <size_t... I>
			static void AddAll(TArray<FProperty*>& Params, std::index_sequence<I...>)
			{
				using Tuple = std::tuple<A...>;
				(Params.Add(CreateProperty<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>>(FName(D::ParamNames[I + 1]), Layout::Offsets[I],
																								 FlagsOf<std::tuple_element_t<I, Tuple>>())),
				 ...);
			}

			static TArray<FProperty*> Make()
			{
				TArray<FProperty*> Params;
				AddAll(Params, std::index_sequence_for<A...>());
				if constexpr (!std::is_void_v<R>)
					Params.Add(CreateProperty<R>(FName(TEXT("ReturnValue")), Layout::Offsets[sizeof...(A)], CPF_Parm | CPF_OutParm | CPF_ReturnParm));
				return Params;
			}
		};

		template <typename T>
		struct TDelegateSig;
		template <typename R, typename... A>
		struct TDelegateSig<TDynamicDelegate<R(A...)>>
		{
			using Type = R(A...);
			static constexpr bool bMulticast = false;
		};
		template <typename... A>
		struct TDelegateSig<TDynamicMulticastDelegate<void(A...)>>
		{
			using Type = void(A...);
			static constexpr bool bMulticast = true;
		};

		template <typename S>
		TDynamicDelegate<S> DelegateBaseOf(TDynamicDelegate<S>*);
		template <typename S>
		TDynamicMulticastDelegate<S> DelegateBaseOf(TDynamicMulticastDelegate<S>*);

		template <typename D>
		UFunction* MakeSignatureFor(const TCHAR* PackageName)
		{
			using Sig = TDelegateSig<decltype(DelegateBaseOf(static_cast<D*>(nullptr)))>;
			return MakeDelegateSignature(PackageName, D::StaticDelegateName(), Sig::bMulticast, TSignatureParams<D, typename Sig::Type>::Make());
		}

		template <typename T>
		struct TClassRegistrant
		{
			TClassRegistrant() { T::StaticClass(); }
		};
		template <typename T>
		struct TStructRegistrant
		{
			TStructRegistrant() { T::StaticStruct(); }
		};
	}
}

// In a source file: the reflection of a class, followed by its registration block.
#define IMPLEMENT_QLX_CLASS(TClass, PackageName, ClassFlags, ConfigName)                                                  \
	UClass* TClass::StaticClass()                                                                                         \
	{                                                                                                                     \
		static UClass* Class = ::QLX::Private::CreateClass<TClass>(PackageName, TEXT(#TClass), ClassFlags, ConfigName);   \
		return Class;                                                                                                     \
	}                                                                                                                     \
	static ::QLX::Private::TClassRegistrant<TClass> QLXClassRegistrant_##TClass;                                          \
	void TClass::QLXRegisterReflection([[maybe_unused]] ::QLX::TClassBuilder<TClass>& Builder)

// Structs declare their reflection in their body with DECLARE_STRUCT_BODY.
#define DECLARE_STRUCT_BODY(TStruct)                                                   \
public:                                                                               \
	using ThisClass = TStruct;                                                        \
	static UScriptStruct* StaticStruct();                                             \
	static void QLXRegisterReflection(::QLX::TStructBuilder<TStruct>& Builder);

// A struct whose reflection derives from its base's (a reflected struct or a core struct such as FVector).
#define DECLARE_STRUCT_BODY_DERIVED(TStruct, TSuperStruct) \
	DECLARE_STRUCT_BODY(TStruct)                           \
	using Super = TSuperStruct;

#define IMPLEMENT_QLX_STRUCT(TStruct, PackageName)                                                               \
	UScriptStruct* TStruct::StaticStruct()                                                                       \
	{                                                                                                            \
		static UScriptStruct* Struct = ::QLX::Private::CreateStruct<TStruct>(PackageName, TEXT(#TStruct));       \
		return Struct;                                                                                           \
	}                                                                                                            \
	static ::QLX::Private::TStructRegistrant<TStruct> QLXStructRegistrant_##TStruct;                             \
	void TStruct::QLXRegisterReflection([[maybe_unused]] ::QLX::TStructBuilder<TStruct>& Builder)

// Reflection of a struct the engine layer defines outside the object module.
#define DECLARE_BASE_STRUCTURE(TStruct)            \
	template <>                                    \
	struct TBaseStructure<TStruct>                 \
	{                                              \
		static UScriptStruct* Get();               \
	};

#define IMPLEMENT_QLX_ENUM_NAMED(TEnum, Id, PackageName, CppName)                                                     \
	static void QLXEnumValues_##Id(::QLX::TEnumBuilder<TEnum>& Builder);                                               \
	template <>                                                                                                       \
	UEnum* StaticEnum<TEnum>()                                                                                        \
	{                                                                                                                 \
		static UEnum* Enum = ::QLX::Private::CreateEnum<TEnum>(PackageName, CppName, &QLXEnumValues_##Id);             \
		return Enum;                                                                                                  \
	}                                                                                                                 \
	static UEnum* const QLXEnumRegistrant_##Id = StaticEnum<TEnum>();                                                 \
	static void QLXEnumValues_##Id([[maybe_unused]] ::QLX::TEnumBuilder<TEnum>& Builder)

#define IMPLEMENT_QLX_ENUM(TEnum, PackageName) IMPLEMENT_QLX_ENUM_NAMED(TEnum, TEnum, PackageName, TEXT(#TEnum))

// Declares the reflection of an interface: the U-class body and the native I-class body.
#define DECLARE_INTERFACE_BODY(TInterface) \
public:                                    \
	using UClassType = TInterface;

#define QLX_EXPAND_PARAMS(...) __VA_ARGS__

// In an interface's native class body, an event from one declaration: its
// return type, name, parenthesised parameters, then the parameter names:
//
//   QLX_INTERFACE_EVENT(bool, Accepts, (const FString& Who, int32 Level), Who, Level)
//
// makes the native stub Accepts, which is not to be called, and the caller
// static Execute_Accepts(UObject* O, const FString& Who, int32 Level), which runs
// the object's implementation. Both fail alike: a direct call of the stub, a
// null object or one whose class does not implement the interface logs an
// error and answers the return type's default.
#define QLX_INTERFACE_EVENT(ReturnType, Name, Params, ...)                                                   \
	ReturnType Name(QLX_EXPAND_PARAMS Params)                                                              \
	{                                                                                                      \
		__VA_OPT__(::QLX::Private::IgnoreArguments(__VA_ARGS__);)                                          \
		return ::QLX::InterfaceEventCalledDirectly<ReturnType>(UClassType::StaticClass(), TEXT(#Name));    \
	}                                                                                                      \
	QLX_INTERFACE_CALLER(ReturnType, Name, Params __VA_OPT__(, ) __VA_ARGS__)

// The Execute_ caller alone, for an interface function with a native body of its own.
#define QLX_INTERFACE_CALLER(ReturnType, Name, Params, ...)                                                                      \
	static ReturnType Execute_##Name(UObject* O __VA_OPT__(, ) QLX_EXPAND_PARAMS Params)                                       \
	{                                                                                                                          \
		static const FName FunctionName(TEXT(#Name));                                                                          \
		return ::QLX::ExecuteInterface<ReturnType>(O, UClassType::StaticClass(), FunctionName __VA_OPT__(, ) __VA_ARGS__);      \
	}
