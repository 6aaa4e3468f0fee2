#include "FileSDKLineReader.h"

#include "FileSDK.h"

bool UFileSDKLineReader::FilterLine(const FString& Line)
{
	static const FName FilterLineName(TEXT("FilterLine"));
	bool bKeep = true;
	if (!QLX::CallFunctionByName<bool>(this, FilterLineName, &bKeep, Line)) return FilterLine_Implementation(Line);
	return bKeep;
}

bool UFileSDKLineReader::FilterLine_Implementation(const FString& /*Line*/) { return true; }

IMPLEMENT_QLX_CLASS(UFileSDKLineReader, FILESDK_PACKAGE, CLASS_None, nullptr)
{
	QLX_FUNCTION_IMPL(FilterLine, FUNC_BlueprintEvent | FUNC_Event | FUNC_Public, {TEXT("Line")});
}
