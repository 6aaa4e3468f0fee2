#include "TestTypes.h"
#include "TempProjectDir.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

// The class default object reads its config when the class is first used;
// new objects take the config values from it.
TEST(ObjectConfig, DefaultsLoadLayeredConfigAndSaveOnlyChanges)
{
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultGame.ini"),
		"[/Script/QLXTests.TestConfigured]\n"
		"Port=8888\n"
		"ServerName=\"Main Server\"\n"
		"+Maps=Arena\n"
		"+Maps=Docks\n"
		"Runtime=5\n"
		"Unknown=1\n");
	FOutputDeviceCapture Capture;

	const UTestConfigured* Defaults = GetDefault<UTestConfigured>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(Defaults->Port, 8888);
	EXPECT_EQ(Defaults->ServerName, TEXT("Main Server"));
	EXPECT_EQ(Defaults->Maps, (TArray<FString>{TEXT("Arena"), TEXT("Docks")}));
	EXPECT_EQ(Defaults->Runtime, 0) << "only config properties are read";

	UTestConfigured* Instance = NewObject<UTestConfigured>();
	EXPECT_EQ(Instance->Port, 8888);
	EXPECT_EQ(Instance->Maps.Num(), 2);

	// A bad value in the saved layer is skipped with a warning; the default stays.
	Project.WriteFile(TEXT("Saved/Config/LinuxServer/Game.ini"), "[/Script/QLXTests.TestConfigured]\nPort=lots\nServerName=Side\n");
	GConfig->Reload(GGameIni);
	UTestConfigured* Mutable = GetMutableDefault<UTestConfigured>();
	Mutable->LoadConfig();
	EXPECT_EQ(Mutable->Port, 8888);
	EXPECT_EQ(Mutable->ServerName, TEXT("Side")) << "the saved layer overrides the default layer";
	EXPECT_TRUE(Capture.Contains(TEXT("Port")));

	// Saving writes what differs from the default layer.
	Project.WriteFile(TEXT("Saved/Config/LinuxServer/Game.ini"), "");
	GConfig->Reload(GGameIni);
	Mutable->LoadConfig();
	Mutable->Port = 9999;
	Mutable->SaveConfig();
	const std::string Saved = Project.ReadFile(TEXT("Saved/Config/LinuxServer/Game.ini"));
	EXPECT_NE(Saved.find("[/Script/QLXTests.TestConfigured]"), std::string::npos) << Saved;
	EXPECT_NE(Saved.find("Port=9999"), std::string::npos) << Saved;
	EXPECT_EQ(Saved.find("ServerName"), std::string::npos) << Saved;
	EXPECT_EQ(Saved.find("Maps"), std::string::npos) << Saved;

	// Leave the class as a later test would find it.
	GConfig->Reload(GGameIni);
	Mutable->Port = 7777;
	Mutable->ServerName = TEXT("Default");
	Mutable->Maps.Empty();
}

// Named properties from one section: any reflected property by name, each read
// as config reads it; what is absent or does not parse keeps its value.
TEST(ObjectConfig, LoadConfigPropertiesReadsTheNamedPropertiesOfASection)
{
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultGame.ini"),
		"[Named.Settings]\n"
		"Port=lots\n"
		"ServerName=\"Side Server\"\n"
		"+Maps=Arena\n"
		"+Maps=Docks\n"
		"Runtime=12\n");
	GConfig->Reload(GGameIni);
	FOutputDeviceCapture Capture;

	UTestConfigured* Object = NewObject<UTestConfigured>();
	Object->Port = 1234;
	EXPECT_TRUE(Object->LoadConfigProperties(TEXT("Named.Settings"), {TEXT("Port"), TEXT("ServerName"), TEXT("Maps"), TEXT("Runtime")}, GGameIni));
	EXPECT_EQ(Object->Port, 1234) << "a bad value is skipped";
	EXPECT_TRUE(Capture.Contains(TEXT("bad value \"lots\" for Port")));
	EXPECT_EQ(Object->ServerName, TEXT("Side Server"));
	EXPECT_EQ(Object->Maps, (TArray<FString>{TEXT("Arena"), TEXT("Docks")}));
	EXPECT_EQ(Object->Runtime, 12) << "not only config properties";

	// Names left out are not read; an absent key keeps the value; an unknown name is an error.
	Object->Runtime = 3;
	Object->ServerName = TEXT("Kept");
	EXPECT_FALSE(Object->LoadConfigProperties(TEXT("Other.Section"), {TEXT("ServerName"), TEXT("NoSuchThing")}, GGameIni));
	EXPECT_EQ(Object->ServerName, TEXT("Kept"));
	EXPECT_EQ(Object->Runtime, 3);
	EXPECT_TRUE(Capture.Contains(TEXT("has no property NoSuchThing")));

	Project.WriteFile(TEXT("Config/DefaultGame.ini"), "");
	GConfig->Reload(GGameIni);
}
