#include "UObject/CoreEnums.h"
#include "UObject/Registration.h"

IMPLEMENT_QLX_ENUM_NAMED(ESearchCase::Type, ESearchCase, TEXT("/Script/CoreUObject"), TEXT("ESearchCase::Type"))
{
	Builder.Value(TEXT("CaseSensitive"), ESearchCase::CaseSensitive);
	Builder.Value(TEXT("IgnoreCase"), ESearchCase::IgnoreCase);
}
