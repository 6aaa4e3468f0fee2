/*
 * Exercises the console manager from the caller's side: variables and commands are registered, set
 * from code, from typed text and from ini sections, and then read back. The manager is one
 * process-wide registry, so the names here share the qlxtest. prefix, and a test must leave
 * nothing registered behind. The auto objects do this when they leave scope, while raw
 * registrations are paired with explicit unregistration. Tests that check warnings or printed text
 * create an FOutputDeviceCapture first and then make the call, since the capture has to exist
 * while the logging happens.
 */
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

// Registered during static initialisation; never changed by the tests.
static TAutoConsoleVariable<int32> CVarQLXTestStatic(TEXT("qlxtest.Static"), 7, TEXT("A variable registered at start-up"));

namespace
{
	// Comparing as std::string keeps the checks case-sensitive and lets gtest print both sides on
	// failure.
	std::string Utf8(const FString& S) { return S.ToUtf8(); }

	IConsoleManager& Console() { return IConsoleManager::Get(); }
}

TEST(ConsoleVariableTest, StaticRegistrationIsFoundWithoutRegardToCase)
{
	// The spelling differs from the registered one in both halves of the name, yet the very same
	// object must come back, not a second variable.
	IConsoleVariable* Found = Console().FindConsoleVariable(TEXT("QLXTEST.static"));
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(Found, CVarQLXTestStatic.AsVariable());
	// The dereference operator yields the variable interface itself, so its address has to equal
	// the pointer found by name.
	EXPECT_EQ(&*CVarQLXTestStatic, Found);
	EXPECT_EQ(Found->GetInt(), 7);
	EXPECT_EQ(CVarQLXTestStatic.GetValueOnGameThread(), 7);
	EXPECT_EQ(Utf8(Found->GetHelp()), "A variable registered at start-up");
	// The typed lookups succeed only for the matching type: this int variable gives its int holder
	// here and null on the float lookup below, with no conversion between them.
	EXPECT_EQ(Console().FindTConsoleVariableDataInt(TEXT("qlxtest.static")), Found->AsVariableInt());
	EXPECT_EQ(Console().FindTConsoleVariableDataFloat(TEXT("qlxtest.static")), nullptr);
	EXPECT_EQ(Console().FindConsoleVariable(TEXT("qlxtest.Missing")), nullptr);
	EXPECT_TRUE(Console().IsNameRegistered(TEXT("qlxtest.STATIC")));
}

// Each row sets a fresh variable from text and reads it through all four getters, so it pins both
// the parse and the later conversions of the stored value.
TEST(ConsoleVariableTest, TextIsReadByTheVariablesType)
{
	struct FRow
	{
		const char* Type;
		const TCHAR* Input;
		int32 Int;
		float Float;
		const char* String;
		bool Bool;
	};
	// The variable's type decides what survives the set. An int cuts 7.9 to 7, so GetFloat gives
	// 7.0 and the fraction is gone. A float keeps 3e9, but that exceeds the int32 range, so GetInt
	// stops at MAX_int32. A bool reduces 2 to true and reads back as 1. A string keeps its text
	// and converts on each read: 12abc gives 12 from its leading digits, On gives 1, and two words
	// gives 0 and false.
	const FRow Rows[] = {
		{"int", TEXT("42"), 42, 42.0f, "42", true},
		{"int", TEXT("-3"), -3, -3.0f, "-3", true},
		{"int", TEXT("0"), 0, 0.0f, "0", false},
		{"int", TEXT("True"), 1, 1.0f, "1", true},
		{"int", TEXT("off"), 0, 0.0f, "0", false},
		{"int", TEXT("7.9"), 7, 7.0f, "7", true},
		{"float", TEXT("0.25"), 0, 0.25f, "0.25", true},
		{"float", TEXT("-2.5"), -2, -2.5f, "-2.5", true},
		{"float", TEXT("3"), 3, 3.0f, "3.0", true},
		{"float", TEXT("yes"), 1, 1.0f, "1.0", true},
		{"float", TEXT("3e9"), MAX_int32, 3e9f, "3000000000.0", true},
		{"bool", TEXT("yes"), 1, 1.0f, "true", true},
		{"bool", TEXT("2"), 1, 1.0f, "true", true},
		{"bool", TEXT("0"), 0, 0.0f, "false", false},
		{"bool", TEXT("False"), 0, 0.0f, "false", false},
		{"string", TEXT("12abc"), 12, 12.0f, "12abc", true},
		{"string", TEXT("On"), 1, 1.0f, "On", true},
		{"string", TEXT("two words"), 0, 0.0f, "two words", false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(std::string(Row.Type) + " " + Utf8(Row.Input));
		const TCHAR* Name = TEXT("qlxtest.Typed");
		const std::string Type = Row.Type;
		// The type of the default value picks the overload and so the variable's type. The
		// defaults 5, 5.0 and five match no expected result, so for those three types a Set that
		// did nothing would fail the row.
		IConsoleVariable* Variable = Type == "int" ? Console().RegisterConsoleVariable(Name, 5, TEXT(""))
			: Type == "float"                      ? Console().RegisterConsoleVariable(Name, 5.0f, TEXT(""))
			: Type == "bool"                       ? Console().RegisterConsoleVariable(Name, false, TEXT(""))
												   : Console().RegisterConsoleVariable(Name, TEXT("five"), TEXT(""));
		ASSERT_NE(Variable, nullptr);
		Variable->Set(Row.Input);
		EXPECT_EQ(Variable->GetInt(), Row.Int);
		EXPECT_EQ(Variable->GetFloat(), Row.Float);
		EXPECT_EQ(Utf8(Variable->GetString()), Row.String);
		EXPECT_EQ(Variable->GetBool(), Row.Bool);
		// The next row reuses the name, perhaps with another type. Without this step that
		// registration would be refused with null, as SharedNamesAndKindClashes shows.
		Console().UnregisterConsoleObject(Variable);
		EXPECT_EQ(Console().FindConsoleVariable(Name), nullptr);
	}
}

TEST(ConsoleVariableTest, TypedSettersAndAutoVariables)
{
	// These locals register on construction and unregister when the test ends, so their names are
	// free again afterwards.
	TAutoConsoleVariable<float> Scale(TEXT("qlxtest.Scale"), 0.5f, TEXT("A float"));
	TAutoConsoleVariable<bool> Enabled(TEXT("qlxtest.Enabled"), true, TEXT("A bool"));
	TAutoConsoleVariable<FString> Label(TEXT("qlxtest.Label"), TEXT("hello"), TEXT("A string"));
	FAutoConsoleVariable Plain(TEXT("qlxtest.Plain"), 3, TEXT("An untyped int"));
	EXPECT_EQ(Scale.GetValueOnAnyThread(), 0.5f);
	EXPECT_TRUE(Enabled.GetValueOnGameThread());
	EXPECT_EQ(Utf8(Label.GetValueOnRenderThread()), "hello");

	// The arrow operator reaches the general variable interface; the typed getters below must see
	// values written that way.
	Scale->Set(1.75f);
	Enabled->Set(false);
	Label->Set(FString(TEXT("world")));
	Plain->Set(9);
	EXPECT_EQ(Scale.GetValueOnGameThread(), 1.75f);
	EXPECT_FALSE(Enabled.GetValueOnGameThread());
	EXPECT_EQ(Plain->GetInt(), 9);

	// Another thread sees the values.
	FString Seen;
	// Joining before Seen is read orders the thread's write ahead of the check, so Seen needs no
	// lock.
	std::thread Reader([&] { Seen = Label.GetValueOnAnyThread(); });
	Reader.join();
	EXPECT_EQ(Utf8(Seen), "world");
}

// A set is accepted when its priority is at least that of the set now in force. For console
// followed by code, the first leaves 1, the second is refused, and the row ends with value 1, one
// change and one warning.
TEST(ConsoleVariableTest, LowerPrioritySetsAreIgnored)
{
	struct FRow
	{
		EConsoleVariableFlags First;
		EConsoleVariableFlags Second;
		// Equal priority counts as accepted, which the command line pair covers.
		bool bSecondAccepted;
	};
	const FRow Rows[] = {
		{ECVF_SetByCode, ECVF_SetByConsole, true},
		{ECVF_SetByConsole, ECVF_SetByCode, false},
		{ECVF_SetByCommandline, ECVF_SetByCommandline, true},
		{ECVF_SetByConstructor, ECVF_SetByScalability, true},
		{ECVF_SetByConsoleVariablesIni, ECVF_SetBySystemSettingsIni, false},
		{ECVF_SetByDeviceProfile, ECVF_SetByGameSetting, false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Utf8(GetConsoleVariableSetByName(Row.First)) + " then " + Utf8(GetConsoleVariableSetByName(Row.Second)));
		// Constructed anew for each row, because a priority left over from the previous row would
		// change which sets are accepted.
		TAutoConsoleVariable<int32> Variable(TEXT("qlxtest.Priority"), 0, TEXT(""));
		int32 Changes = 0;
		// Attached before the first set so that accepted sets are all counted; a refused set must
		// not notify.
		Variable->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&Changes](IConsoleVariable*) { ++Changes; }));
		FOutputDeviceCapture Capture;
		Variable->Set(TEXT("1"), Row.First);
		Variable->Set(TEXT("2"), Row.Second);
		EXPECT_EQ(Variable.GetValueOnGameThread(), Row.bSecondAccepted ? 2 : 1);
		EXPECT_EQ(Changes, Row.bSecondAccepted ? 2 : 1);
		const EConsoleVariableFlags Winner = Row.bSecondAccepted ? Row.Second : Row.First;
		// The mask separates the priority bits from the other flags. After a refused set they must
		// still name the first setter.
		EXPECT_EQ(Variable->GetFlags() & ECVF_SetByMask, static_cast<uint32>(Winner));
		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), Row.bSecondAccepted ? 0 : 1);
	}
}

TEST(ConsoleVariableTest, IniSectionSetsVariablesWithItsPriority)
{
	FTempProjectDir Project;
	// Each key covers one case: spaces around the equals sign, a name in other case with a quoted
	// value, a name nobody registered, and a variable already held at a higher priority.
	Project.WriteFile(TEXT("Config/DefaultEngine.ini"),
					  "[/Script/Engine.QLXTestSettings]\n"
					  "qlxtest.Ini.Rate = 2.5\n"
					  "QLXTEST.INI.LABEL=\"a b\"\n"
					  "qlxtest.Ini.Missing=1\n"
					  "qlxtest.Ini.Held=9\n");
	// The variables have to exist before the section is applied, since a key without a registered
	// variable only produces a warning.
	TAutoConsoleVariable<float> Rate(TEXT("qlxtest.Ini.Rate"), 1.f, TEXT(""));
	TAutoConsoleVariable<FString> Label(TEXT("qlxtest.Ini.Label"), FString(TEXT("x")), TEXT(""));
	TAutoConsoleVariable<int32> Held(TEXT("qlxtest.Ini.Held"), 0, TEXT(""));
	// Console priority outranks project settings, so the 9 in the ini file must not replace this
	// 4.
	Held->Set(TEXT("4"), ECVF_SetByConsole);
	// Started after the set above, so the count covers only what applying the section logs.
	FOutputDeviceCapture Capture;
	ApplyCVarSettingsFromIni(TEXT("/Script/Engine.QLXTestSettings"), *GEngineIni, ECVF_SetByProjectSetting);
	EXPECT_FLOAT_EQ(Rate.GetValueOnGameThread(), 2.5f);
	// The variable takes on the priority passed to the call, which then governs later sets.
	EXPECT_EQ(Rate->GetFlags() & ECVF_SetByMask, static_cast<uint32>(ECVF_SetByProjectSetting));
	EXPECT_EQ(Utf8(Label.GetValueOnGameThread()), "a b") << "keys ignore case, quotes are dropped";
	EXPECT_EQ(Held.GetValueOnGameThread(), 4) << "a higher priority set stays";
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 2) << "the unknown key and the ignored set";
	EXPECT_TRUE(Capture.Contains(TEXT("qlxtest.Ini.Missing")));

	// A section that is not there changes nothing.
	ApplyCVarSettingsFromIni(TEXT("/Script/Engine.NoSuchSettings"), *GEngineIni, ECVF_SetByProjectSetting);
	// The capture is still the one from the first call, so an unchanged total of 2 means the
	// absent section logged no warning.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 2);
}

TEST(ConsoleVariableTest, ChangeCallbacksSeeTheNewValue)
{
	TAutoConsoleVariable<int32> Variable(TEXT("qlxtest.Notify"), 1, TEXT(""));
	TArray<int32> FromCallback;
	TArray<int32> FromMulticast;
	IConsoleVariable* Notified = nullptr;
	// The single callback and the multicast delegate are separate, and both run for each change.
	// They record the value read inside the call, so 5 and 6 in the arrays show that the new value
	// is stored before anyone is told.
	Variable->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&](IConsoleVariable* Changed)
	{
		Notified = Changed;
		FromCallback.Add(Changed->GetInt());
	}));
	Variable->OnChangedDelegate().AddLambda([&](IConsoleVariable* Changed) { FromMulticast.Add(Changed->GetInt()); });

	Variable->Set(5);
	ASSERT_TRUE(Console().ProcessCommand(TEXT("qlxtest.notify 6")));
	EXPECT_EQ(Notified, Variable.AsVariable());
	EXPECT_EQ(FromCallback, TArray<int32>({5, 6}));
	EXPECT_EQ(FromMulticast, TArray<int32>({5, 6}));

	// A callback given at construction.
	int32 Calls = 0;
	// Registering with the default does not count as a change: after construction and one Set,
	// Calls is 1.
	TAutoConsoleVariable<bool> WithCallback(TEXT("qlxtest.WithCallback"), false, TEXT(""),
		FConsoleVariableDelegate::CreateLambda([&Calls](IConsoleVariable*) { ++Calls; }));
	WithCallback->Set(true);
	EXPECT_EQ(Calls, 1);
}

TEST(ConsoleVariableTest, ReferencesReadAndWriteTheirStorage)
{
	// The refs below bind to these locals instead of copying them. Declaring the locals first
	// makes them outlive the refs, as destruction runs in reverse order.
	int32 Port = 7777;
	FString Greeting(TEXT("hi"));
	float Ratio = 0.5f;
	bool bFlag = false;
	FAutoConsoleVariableRef PortRef(TEXT("qlxtest.Port"), Port, TEXT("Bound to an int"));
	FAutoConsoleVariableRef GreetingRef(TEXT("qlxtest.Greeting"), Greeting, TEXT("Bound to a string"));
	FAutoConsoleVariableRef RatioRef(TEXT("qlxtest.Ratio"), Ratio, TEXT("Bound to a float"));
	FAutoConsoleVariableRef FlagRef(TEXT("qlxtest.Flag"), bFlag, TEXT("Bound to a bool"));

	EXPECT_EQ(PortRef->GetInt(), 7777);
	// Writing the storage directly, without Set, is visible at the next read, so the variable
	// cannot be keeping a private copy.
	Port = 8000;
	EXPECT_EQ(PortRef->GetInt(), 8000);
	ASSERT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Port 9000")));
	EXPECT_EQ(Port, 9000);
	// The surrounding quotes are removed before the text reaches the bound string.
	ASSERT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Greeting \"good morning\"")));
	EXPECT_EQ(Utf8(Greeting), "good morning");
	ASSERT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Ratio 0.125")));
	EXPECT_EQ(Ratio, 0.125f);
	ASSERT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Flag on")));
	EXPECT_TRUE(bFlag);
	EXPECT_EQ(PortRef->AsVariableInt(), nullptr);  // no holder of its own
}

TEST(ConsoleVariableTest, ReadOnlyRefusesConsoleInputOnly)
{
	// The last argument carries behaviour flags, which can be combined and tested one by one.
	TAutoConsoleVariable<int32> Locked(TEXT("qlxtest.Locked"), 1, TEXT(""), ECVF_ReadOnly | ECVF_Cheat);
	EXPECT_TRUE(Locked->TestFlags(ECVF_ReadOnly));
	EXPECT_TRUE(Locked->TestFlags(ECVF_Cheat));
	FOutputDeviceCapture Capture;
	// The result is true although the value stays 1: it says the name was recognised, not that the
	// set took effect. The refusal shows only in the log.
	EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Locked 2")));
	EXPECT_EQ(Locked.GetValueOnGameThread(), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("read-only")));
	// The read-only flag blocks typed input but not code, so this set goes through.
	Locked->Set(3, ECVF_SetByCode);
	EXPECT_EQ(Locked.GetValueOnGameThread(), 3);
}

TEST(ConsoleCommandTest, ProcessCommandRunsCommandsAndQueriesVariables)
{
	// Both results live outside the inner block because the command callbacks hold references to
	// them.
	TArray<FString> Received;
	int32 PlainCalls = 0;
	{
		FAutoConsoleCommand WithArgs(TEXT("qlxtest.Cmd"), TEXT("Takes arguments"),
			FConsoleCommandWithArgsDelegate::CreateLambda([&Received](const TArray<FString>& Args) { Received = Args; }));
		FAutoConsoleCommand Plain(TEXT("qlxtest.Plain"), TEXT("No arguments"),
			FConsoleCommandDelegate::CreateLambda([&PlainCalls] { ++PlainCalls; }));
		// A plain callable works without a delegate wrapper. The added fn entry tells its result
		// apart from that of qlxtest.Cmd.
		FAutoConsoleCommand FromFunction(TEXT("qlxtest.Fn"), TEXT("A callable"),
			[&Received](const TArray<FString>& Args) { Received = Args; Received.Add(TEXT("fn")); });
		TAutoConsoleVariable<FString> Name(TEXT("qlxtest.Name"), TEXT("start"), TEXT("Help for the name"));

		// Outer spaces are trimmed, the name is matched without regard to case, and quotes hold an
		// argument together, giving a, then b c, then 3.
		EXPECT_TRUE(Console().ProcessCommand(TEXT("  QLXTEST.CMD a \"b c\" 3  ")));
		ASSERT_EQ(Received.Num(), 3);
		EXPECT_EQ(Utf8(Received[0]), "a");
		EXPECT_EQ(Utf8(Received[1]), "b c");
		EXPECT_EQ(Utf8(Received[2]), "3");
		// A command typed alone still runs, with an empty array that replaces the three earlier
		// arguments.
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Cmd")));
		EXPECT_EQ(Received.Num(), 0);
		// A delegate without parameters runs all the same, and the extra words are dropped.
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Plain ignored args")));
		EXPECT_EQ(PlainCalls, 1);
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Fn x")));
		ASSERT_EQ(Received.Num(), 2);
		EXPECT_EQ(Utf8(Received[1]), "fn");
		// The variable lookup hides commands; the object lookup finds either kind, and AsCommand
		// tells which it is.
		EXPECT_EQ(Console().FindConsoleVariable(TEXT("qlxtest.Cmd")), nullptr);
		EXPECT_NE(Console().FindConsoleObject(TEXT("qlxtest.Cmd"))->AsCommand(), nullptr);

		FOutputDeviceCapture Capture;
		// A variable's name alone prints its value, and a question mark prints its help. Neither
		// may change the value, which is checked right after.
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Name")));
		EXPECT_TRUE(Capture.Contains(TEXT("qlxtest.Name = \"start\"")));
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Name ?")));
		EXPECT_TRUE(Capture.Contains(TEXT("Help for the name")));
		EXPECT_EQ(Utf8(Name.GetValueOnGameThread()), "start");
		// For a variable the rest of the line is the value, with outer spaces trimmed, so both
		// words are kept without quotes. The new value is then echoed to the log.
		EXPECT_TRUE(Console().ProcessCommand(TEXT("qlxtest.Name   two words  ")));
		EXPECT_EQ(Utf8(Name.GetValueOnGameThread()), "two words");
		EXPECT_TRUE(Capture.Contains(TEXT("qlxtest.Name = \"two words\"")));
	}
	// Gone with their owners.
	EXPECT_FALSE(Console().ProcessCommand(TEXT("qlxtest.Cmd a")));
	EXPECT_FALSE(Console().ProcessCommand(TEXT("qlxtest.Name x")));
	// Empty and blank lines name nothing, so they report false just as an unknown name does.
	EXPECT_FALSE(Console().ProcessCommand(TEXT("")));
	EXPECT_FALSE(Console().ProcessCommand(TEXT("   ")));
	EXPECT_EQ(Console().FindConsoleObject(TEXT("qlxtest.Plain")), nullptr);
}

TEST(ConsoleManagerTest, SharedNamesAndKindClashes)
{
	// Raw registration has no owner object, so this test must balance it by hand.
	IConsoleVariable* First = Console().RegisterConsoleVariable(TEXT("qlxtest.Shared"), 1, TEXT(""));
	// The same name and type return the existing object and add one more registration to it; the
	// new default of 2 is ignored.
	IConsoleVariable* Second = Console().RegisterConsoleVariable(TEXT("QLXTEST.shared"), 2, TEXT(""));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(First->GetInt(), 1);  // the first registration's default stays

	FOutputDeviceCapture Capture;
	// A different type, or a command in place of a variable, is refused with null and an error.
	// Refused attempts add no registration, so two unregistrations are enough below.
	EXPECT_EQ(Console().RegisterConsoleVariable(TEXT("qlxtest.Shared"), 1.0f, TEXT("")), nullptr);
	EXPECT_EQ(Console().RegisterConsoleCommand(TEXT("qlxtest.Shared"), TEXT(""), FConsoleCommandDelegate()), nullptr);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 2);

	// Each registration needs its own unregistration.
	Console().UnregisterConsoleObject(First);
	EXPECT_EQ(Console().FindConsoleVariable(TEXT("qlxtest.Shared")), First);
	// Unregistering by name also ignores case, and as the second of two it removes the object.
	Console().UnregisterConsoleObject(TEXT("qlxtest.shared"));
	EXPECT_EQ(Console().FindConsoleVariable(TEXT("qlxtest.Shared")), nullptr);
}

TEST(ConsoleManagerTest, VisitsByPrefixInRegistrationOrder)
{
	// Registered as b, a, c so that a visit in alphabetical order would fail the check.
	TAutoConsoleVariable<int32> B(TEXT("qlxtest.each.b"), 0, TEXT(""));
	TAutoConsoleVariable<int32> A(TEXT("qlxtest.each.a"), 0, TEXT(""));
	FAutoConsoleCommand C(TEXT("qlxtest.each.c"), TEXT(""), FConsoleCommandDelegate::CreateLambda([] {}));
	TAutoConsoleVariable<int32> Other(TEXT("qlxtest.other"), 0, TEXT(""));

	std::string Visited;
	// The prefix is matched without regard to case, while the visitor receives each name as it was
	// registered.
	Console().ForEachConsoleObjectThatStartsWith([&Visited](const TCHAR* Name, IConsoleObject*) { Visited += Utf8(Name) + ";"; },
		TEXT("QLXTEST.EACH."));
	EXPECT_EQ(Visited, "qlxtest.each.b;qlxtest.each.a;qlxtest.each.c;");
}
