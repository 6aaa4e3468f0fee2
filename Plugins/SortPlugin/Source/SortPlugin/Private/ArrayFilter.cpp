/*
 * Registers reflection for an abstract interface class that declares one filter event per
 * supported element type. Each event gets the same flags and a single parameter name, A, since a
 * filter judges one element at a time.
 */
#include "ArrayFilter.h"

#include "SortPluginPrivate.h"

IMPLEMENT_QLX_CLASS(UArrayFilter, SORTPLUGIN_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	using namespace SortPlugin::Private;
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterFloat, InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterInteger, InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterName, InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterObject, InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterString, InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayFilter, FilterVector, InterfaceEventFlags, {TEXT("A")}));
}
