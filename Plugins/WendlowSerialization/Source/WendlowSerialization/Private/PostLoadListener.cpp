/*
 * Registers UPostLoadListener as an abstract interface class whose one Blueprint-callable event is
 * PostLoad.
 */
#include "PostLoadListener.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(UPostLoadListener, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	QLX_INTERFACE_EVENT_IMPL(IPostLoadListener, PostLoad, FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public);
}
