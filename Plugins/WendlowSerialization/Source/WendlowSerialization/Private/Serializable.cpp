/*
 * Registers USerializable as an abstract interface class with Blueprint-callable events around
 * saving and loading; OnSave and OnLoad name a GameName parameter, OnSaved and OnLoaded name none.
 */
#include "Serializable.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(USerializable, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	constexpr EFunctionFlags EventFlags = FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public;
	QLX_INTERFACE_EVENT_IMPL(ISerializable, OnSave, EventFlags, {TEXT("GameName")});
	QLX_INTERFACE_EVENT_IMPL(ISerializable, OnSaved, EventFlags);
	QLX_INTERFACE_EVENT_IMPL(ISerializable, OnLoad, EventFlags, {TEXT("GameName")});
	QLX_INTERFACE_EVENT_IMPL(ISerializable, OnLoaded, EventFlags);
}
