#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Chooses the lines ReadLinesFromFile keeps. Blueprint subclasses override
// FilterLine; the native answer keeps every line.
UCLASS(Blueprintable, BlueprintType)
class UFileSDKLineReader : public UObject
{
	DECLARE_CLASS_BODY(UFileSDKLineReader, UObject)
public:
	// Blueprint native event: runs the class's registration of "FilterLine",
	// an override where a subclass has one.
	bool FilterLine(const FString& Line);
	virtual bool FilterLine_Implementation(const FString& Line);
};
