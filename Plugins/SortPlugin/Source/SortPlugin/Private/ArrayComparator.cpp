/*
 * Registers reflection for an abstract interface class that declares one comparison event per
 * supported element type. The events share the same flags and parameter names, so they differ only
 * in the type compared.
 */
#include "ArrayComparator.h"

#include "SortPluginPrivate.h"

IMPLEMENT_QLX_CLASS(UArrayComparator, SORTPLUGIN_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	using namespace SortPlugin::Private;
	// Shared by the events below; it lives until the block ends.
	const std::initializer_list<const TCHAR*> AB = {TEXT("A"), TEXT("B")};
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareFloat, InterfaceEventFlags, AB));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareInteger, InterfaceEventFlags, AB));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareName, InterfaceEventFlags, AB));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareObject, InterfaceEventFlags, AB));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareString, InterfaceEventFlags, AB));
	MakeEvent(QLX_INTERFACE_FUNCTION(IArrayComparator, CompareVector, InterfaceEventFlags, AB));
}
