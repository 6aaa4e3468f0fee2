#pragma once

// Reflection packages of the engine framework.
#define ENGINE_PACKAGE TEXT("/Script/Engine")
#define AIMODULE_PACKAGE TEXT("/Script/AIModule")
