#include "CoreMinimal.h"
#include "UObject/Object.h"
