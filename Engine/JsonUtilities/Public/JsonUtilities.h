#pragma once

// The JSON utilities module: conversion between reflected structs and JSON.
#include "CoreMinimal.h"
#include "Json.h"
#include "JsonObjectConverter.h"
