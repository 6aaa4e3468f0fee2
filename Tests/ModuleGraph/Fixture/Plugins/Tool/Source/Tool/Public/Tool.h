#pragma once
#include "Actor.h"
