/*
 * Defines the game module, its log categories and its cycle stats, and supplies the package that
 * holds the module's reflected types.
 */
#include "QLX.h"

#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, QLX, "QLXServer");

DEFINE_LOG_CATEGORY(QLX_LogGeneral)
DEFINE_LOG_CATEGORY(QLX_LogGuns)
DEFINE_LOG_CATEGORY(QLX_LogInit)

DEFINE_STAT(STAT_FileWriteThreadProcessResult);
DEFINE_STAT(STAT_FileWriteThreadProcessResultDelay);

UPackage* GetQLXScriptPackage()
{
	// The static local makes CreatePackage run once, on the first call.
	static UPackage* Package = CreatePackage(QLX_PACKAGE);
	return Package;
}
