#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

// Boots the engine layer, loads every linked module and reports what registered.
int main(int argc, char** argv)
{
	FCommandLine::SetFromArgV(argc, argv);
	SetIsRunningDedicatedServer(true);
	GIsServer = true;
	GIsClient = false;
	ProcessNewlyLoadedUObjects();
	FModuleManager& Modules = FModuleManager::Get();
	Modules.StartupAll();
	UE_LOG(LogInit, Display, TEXT("Project %s"), *FString(FApp::GetProjectName()));
	for (const FName& Name : Modules.GetModuleNames())
	{
		UE_LOG(LogInit, Display, TEXT("Module %s"), *Name.ToString());
	}
	Modules.ShutdownAll();
	return 0;
}
