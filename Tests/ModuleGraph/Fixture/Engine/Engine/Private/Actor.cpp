#include "Actor.h"
#include "Tool.h"
#include "GameMode.h"
#include <vector>
#include "NotAnywhere.h"
