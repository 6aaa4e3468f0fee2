#include "ArrayFilter.h"

#include "SortPluginPrivate.h"

bool IArrayFilter::FilterFloat(float)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterFloat instead.");
	return false;
}
bool IArrayFilter::FilterInteger(int32)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterInteger instead.");
	return false;
}
bool IArrayFilter::FilterName(const FName&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterName instead.");
	return false;
}
bool IArrayFilter::FilterObject(UObject* const&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterObject instead.");
	return false;
}
bool IArrayFilter::FilterString(const FString&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterString instead.");
	return false;
}
bool IArrayFilter::FilterVector(const FVector&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_FilterVector instead.");
	return false;
}

bool IArrayFilter::Execute_FilterFloat(UObject* O, float A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterFloat")), A);
}
bool IArrayFilter::Execute_FilterInteger(UObject* O, int32 A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterInteger")), A);
}
bool IArrayFilter::Execute_FilterName(UObject* O, const FName& A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterName")), A);
}
bool IArrayFilter::Execute_FilterObject(UObject* O, UObject* const& A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterObject")), A);
}
bool IArrayFilter::Execute_FilterString(UObject* O, const FString& A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterString")), A);
}
bool IArrayFilter::Execute_FilterVector(UObject* O, const FVector& A)
{
	return QLX::ExecuteInterface<bool>(O, UArrayFilter::StaticClass(), FName(TEXT("FilterVector")), A);
}

IMPLEMENT_QLX_CLASS(UArrayFilter, SORTPLUGIN_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	using namespace SortPlugin::Private;
	MakeEvent(Builder.Function<&IArrayFilter::FilterFloat>(TEXT("FilterFloat"), InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(Builder.Function<&IArrayFilter::FilterInteger>(TEXT("FilterInteger"), InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(Builder.Function<&IArrayFilter::FilterName>(TEXT("FilterName"), InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(Builder.Function<&IArrayFilter::FilterObject>(TEXT("FilterObject"), InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(Builder.Function<&IArrayFilter::FilterString>(TEXT("FilterString"), InterfaceEventFlags, {TEXT("A")}));
	MakeEvent(Builder.Function<&IArrayFilter::FilterVector>(TEXT("FilterVector"), InterfaceEventFlags, {TEXT("A")}));
}
