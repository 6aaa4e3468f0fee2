#include "GameMode.h"
#include "Pack.h"
#include "../QLXServer/Server.h"
#include "Tool.h"
