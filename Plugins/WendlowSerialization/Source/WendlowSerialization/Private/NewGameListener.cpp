/*
 * Registers UNewGameListener as an abstract interface class with one Blueprint-callable event,
 * OnNewGame.
 */
#include "NewGameListener.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(UNewGameListener, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	QLX_INTERFACE_EVENT_IMPL(INewGameListener, OnNewGame, FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public);
}
