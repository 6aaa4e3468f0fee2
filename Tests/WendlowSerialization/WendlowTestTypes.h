#pragma once

#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "NewGameListener.h"
#include "PostLoadListener.h"
#include "Serializable.h"
#include "UObject/Registration.h"

// What the listeners below were told, in order.
TArray<FString>& WendlowEventLog();

// A saved object that hears PostLoad natively.
class USaveSample : public UObject, public IPostLoadListener
{
	DECLARE_CLASS_BODY(USaveSample, UObject)
public:
	int32 Value = -1;
	FString Label = TEXT("label");
	TArray<int32> Numbers;
	UObject* Ref = nullptr;
	int32 Scratch = 0;				  // transient
	USaveSample* Watch = nullptr;	  // transient: read by PostLoad
	TArray<UObject*>* ListToChange = nullptr; // not reflected: PostLoad empties it

	void PostLoad_Implementation() override;
};

// Hears PostLoad through a function of its own, as a Blueprint implementation would.
class UBlueprintStyleListener : public UObject, public IPostLoadListener
{
	DECLARE_CLASS_BODY(UBlueprintStyleListener, UObject)
public:
	int32 Value = 0;
	void ReceivePostLoad();
};

class UPlainSaved : public UObject
{
	DECLARE_CLASS_BODY(UPlainSaved, UObject)
public:
	int32 Value = 0;
};

// The other listener interfaces, native and by function.
class UGameListener : public UObject, public ISerializable, public INewGameListener
{
	DECLARE_CLASS_BODY(UGameListener, UObject)
public:
	void OnSave_Implementation(const FString& GameName) override;
	void OnSaved_Implementation() override;
	void OnLoad_Implementation(const FString& GameName) override;
	void OnLoaded_Implementation() override;
	void OnNewGame_Implementation() override;
};

class UBlueprintStyleGameListener : public UObject, public ISerializable
{
	DECLARE_CLASS_BODY(UBlueprintStyleGameListener, UObject)
public:
	void ReceiveOnSave(const FString& GameName);
};

// A saved actor with a root component; PostLoad records what it sees.
class ASaveCrate : public AActor, public IPostLoadListener
{
	DECLARE_CLASS_BODY(ASaveCrate, AActor)
public:
	ASaveCrate();
	int32 Health = 100;
	FString Label;
	USceneComponent* Root = nullptr;

	void PostLoad_Implementation() override;
};

// No root component: its transform is the identity.
class ABareActor : public AActor
{
	DECLARE_CLASS_BODY(ABareActor, AActor)
public:
	int32 Value = 0;
};

class ASavePawn : public APawn
{
	DECLARE_CLASS_BODY(ASavePawn, APawn)
public:
	ASavePawn();
	int32 Ammo = 10;
};
