/*
 * Builds a small arena in code and provides the game mode and game state that go with it. When a
 * world has been initialised, the module's delegate compares its name with the built-in map's and,
 * on a match, spawns the floor and crates. When the mode starts a game, InitGame loads its
 * admission settings from config and then hands over to the base class.
 */
#include "DefaultMatch.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"

#define CONTENT_PACKAGE TEXT("/Script/QLXContent")

IMPLEMENT_QLX_CLASS(ADefaultMatchGameState, CONTENT_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(ADefaultMatchGameMode, CONTENT_PACKAGE, CLASS_None, nullptr) {}

ADefaultMatchGameMode::ADefaultMatchGameMode()
{
	GameStateClass = ADefaultMatchGameState::StaticClass();
}

void ADefaultMatchGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	// Runs before the base InitGame so that the configured values are already in the properties
	// when the base code executes.
	ApplyAdmissionSettings();
	Super::InitGame(MapName, Options, ErrorMessage);
}

void ADefaultMatchGameMode::ApplyAdmissionSettings()
{
	LoadConfigProperties(TEXT("/Script/QLXContent.DefaultMatchGameMode"),
						 {TEXT("RequiresPassword"), TEXT("ServerPassword"), TEXT("AllowConnections"), TEXT("UseLocalIPList"), TEXT("UseGlobalIPList"),
						  TEXT("LocalBlockedIPAddresses"), TEXT("GlobalBlockedIPAddresses")},
						 GGameIni);
}

namespace QLX::Content
{
	namespace
	{
		UStaticMesh* CubeMesh()
		{
			// Created on the first call and shared by later blocks. The garbage collector does not
			// see a function-local static, so AddToRoot is what keeps the mesh alive.
			static UStaticMesh* Cube = [] {
				UStaticMesh* Mesh = NewObject<UStaticMesh>(CreatePackage(TEXT("/Engine/BasicShapes")), FName(TEXT("Cube")));
				Mesh->AddToRoot();
				return Mesh;
			}();
			return Cube;
		}

		void PlaceBlock(UWorld* World, const TCHAR* Name, const FVector& Location, const FVector& Scale)
		{
			FActorSpawnParameters Params;
			Params.Name = FName(Name);
			AStaticMeshActor* Block = World->SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FTransform(FQuat::Identity, Location, Scale), Params);
			if (!Block) return;
			Block->GetStaticMeshComponent()->SetStaticMesh(CubeMesh());
		}
	}

	void PlaceDefaultArena(UWorld* World)
	{
		// A 40 m floor at the origin and four crates; one engine unit is 1 cm, the cube 1 m.
		PlaceBlock(World, TEXT("Floor"), FVector(0.f, 0.f, -50.f), FVector(40.f, 40.f, 1.f));
		// Each crate's centre height is half its own height, so it rests on the floor's top at z =
		// 0: Crate_2 is 200 high and centred at 100, while the floor is 100 high and centred at
		// -50.
		PlaceBlock(World, TEXT("Crate_0"), FVector(500.f, 0.f, 50.f), FVector(1.f, 1.f, 1.f));
		PlaceBlock(World, TEXT("Crate_1"), FVector(-500.f, 300.f, 50.f), FVector(1.f, 2.f, 1.f));
		PlaceBlock(World, TEXT("Crate_2"), FVector(0.f, -700.f, 100.f), FVector(2.f, 2.f, 2.f));
		PlaceBlock(World, TEXT("Crate_3"), FVector(900.f, 900.f, 50.f), FVector(1.f, 1.f, 1.f));
	}
}

class FQLXContentModule : public FDefaultGameModuleImpl
{
public:
	void StartupModule() override
	{
		Handle = FWorldDelegates::OnPostWorldInitialization.AddLambda([](UWorld* World) {
			if (World && World->GetName() == QLX::Content::DefaultMapName()) QLX::Content::PlaceDefaultArena(World);
		});
	}
	// Without the removal the delegate would go on calling a lambda whose module has shut down.
	void ShutdownModule() override { FWorldDelegates::OnPostWorldInitialization.Remove(Handle); }

private:
	FDelegateHandle Handle;
};

IMPLEMENT_GAME_MODULE(FQLXContentModule, QLXContent)
