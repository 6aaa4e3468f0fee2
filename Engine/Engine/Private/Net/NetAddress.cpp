#include "Net/NetAddress.h"

bool NetAddress::ParseHostPort(const FString& Address, FString& OutHost, int32& OutPort)
{
	int32 Colon = INDEX_NONE;
	if (!Address.FindLastChar(TEXT(':'), Colon))
	{
		return false;
	}
	const FString Host = Address.Left(Colon);
	const FString PortText = Address.RightChop(Colon + 1);
	// Five digits reach at most 99999, so the sum below can't overflow.
	if (Host.IsEmpty() || PortText.IsEmpty() || PortText.Len() > 5)
	{
		return false;
	}
	int32 Port = 0;
	for (const TCHAR C : PortText)
	{
		if (C < TEXT('0') || C > TEXT('9'))
		{
			return false;
		}
		Port = Port * 10 + (C - TEXT('0'));
	}
	if (Port < 1 || Port > 65535)
	{
		return false;
	}
	OutHost = Host;
	OutPort = Port;
	return true;
}
