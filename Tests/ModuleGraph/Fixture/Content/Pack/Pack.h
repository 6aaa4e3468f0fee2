#pragma once
#include "GameMode.h"
