#include "UObject/CoreEnums.h"
#include "UObject/Registration.h"

IMPLEMENT_QLX_ENUM_NAMED(ESearchCase::Type, ESearchCase, TEXT("/Script/CoreUObject"), TEXT("ESearchCase::Type"))
{
	QLX_ENUM_VALUE(CaseSensitive);
	QLX_ENUM_VALUE(IgnoreCase);
}
