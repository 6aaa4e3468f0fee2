#include "ArrayComparator.h"

#include "SortPluginPrivate.h"

bool IArrayComparator::CompareFloat(float, float)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareFloat instead.");
	return false;
}
bool IArrayComparator::CompareInteger(int32, int32)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareInteger instead.");
	return false;
}
bool IArrayComparator::CompareName(const FName&, const FName&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareName instead.");
	return false;
}
bool IArrayComparator::CompareObject(UObject* const&, UObject* const&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareObject instead.");
	return false;
}
bool IArrayComparator::CompareString(const FString&, const FString&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareString instead.");
	return false;
}
bool IArrayComparator::CompareVector(const FVector&, const FVector&)
{
	checkf(false, "Do not directly call Event functions in Interfaces. Call Execute_CompareVector instead.");
	return false;
}

bool IArrayComparator::Execute_CompareFloat(UObject* O, float A, float B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareFloat")), A, B);
}
bool IArrayComparator::Execute_CompareInteger(UObject* O, int32 A, int32 B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareInteger")), A, B);
}
bool IArrayComparator::Execute_CompareName(UObject* O, const FName& A, const FName& B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareName")), A, B);
}
bool IArrayComparator::Execute_CompareObject(UObject* O, UObject* const& A, UObject* const& B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareObject")), A, B);
}
bool IArrayComparator::Execute_CompareString(UObject* O, const FString& A, const FString& B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareString")), A, B);
}
bool IArrayComparator::Execute_CompareVector(UObject* O, const FVector& A, const FVector& B)
{
	return QLX::ExecuteInterface<bool>(O, UArrayComparator::StaticClass(), FName(TEXT("CompareVector")), A, B);
}

IMPLEMENT_QLX_CLASS(UArrayComparator, SORTPLUGIN_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	using namespace SortPlugin::Private;
	const std::initializer_list<const TCHAR*> AB = {TEXT("A"), TEXT("B")};
	MakeEvent(Builder.Function<&IArrayComparator::CompareFloat>(TEXT("CompareFloat"), InterfaceEventFlags, AB));
	MakeEvent(Builder.Function<&IArrayComparator::CompareInteger>(TEXT("CompareInteger"), InterfaceEventFlags, AB));
	MakeEvent(Builder.Function<&IArrayComparator::CompareName>(TEXT("CompareName"), InterfaceEventFlags, AB));
	MakeEvent(Builder.Function<&IArrayComparator::CompareObject>(TEXT("CompareObject"), InterfaceEventFlags, AB));
	MakeEvent(Builder.Function<&IArrayComparator::CompareString>(TEXT("CompareString"), InterfaceEventFlags, AB));
	MakeEvent(Builder.Function<&IArrayComparator::CompareVector>(TEXT("CompareVector"), InterfaceEventFlags, AB));
}
