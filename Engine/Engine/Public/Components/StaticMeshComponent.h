#pragma once

#include "Components/MeshComponent.h"

class UStaticMesh;

class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_BODY(UStaticMeshComponent, UMeshComponent)
public:
	UStaticMeshComponent();

	// False when NewMesh is already the mesh. The mesh's sockets become the component's.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

protected:
	UStaticMesh* StaticMesh = nullptr;
};
