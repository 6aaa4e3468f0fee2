/*
 * Implements and registers the classes that the engine tests drive, all in one script package.
 * Most overrides call their base and then append a line to a shared log or bump a counter, and a
 * test later compares that record with the order it expects. Life cycle and tick entries go to
 * EventLog, subsystem entries to SubsystemLog. The joining types form a chain: the game mode names
 * the pawn, controller and session classes, and the session can turn a login away.
 */
#include "EngineTestTypes.h"

#include "Components/InputComponent.h"

#define TEST_PACKAGE TEXT("/Script/EngineTests")

// The list is built on the first call and lives until the program ends, shared by every test in
// the process. A test that counts entries has to empty it first.
TArray<FString>& EventLog()
{
	static TArray<FString> Log;
	return Log;
}

TArray<FString>& SubsystemLog()
{
	static TArray<FString> Log;
	return Log;
}

namespace
{
	// Reasons without a case of their own share "Other", so a log line can't tell those apart.
	const TCHAR* ReasonName(EEndPlayReason::Type Reason)
	{
		switch (Reason)
		{
			case EEndPlayReason::Destroyed: return TEXT("Destroyed");
			case EEndPlayReason::LevelTransition: return TEXT("LevelTransition");
			case EEndPlayReason::Quit: return TEXT("Quit");
			default: return TEXT("Other");
		}
	}
}

// --- Life cycle ---------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UEventComponent, TEST_PACKAGE, CLASS_None, nullptr) {}

// The engine skips InitializeComponent, activation and ticking unless a component asks for them,
// so without these flags the matching log entries would be missing.
UEventComponent::UEventComponent()
{
	bWantsInitializeComponent = true;
	bAutoActivate = true;
	PrimaryComponentTick.bCanEverTick = true;
}

void UEventComponent::OnRegister()
{
	// The base runs first here and in the other life cycle overrides, so whatever it sets off and
	// logs comes ahead of this entry.
	Super::OnRegister();
	EventLog().Add(TEXT("Component:OnRegister"));
}

void UEventComponent::InitializeComponent()
{
	Super::InitializeComponent();
	EventLog().Add(TEXT("Component:InitializeComponent"));
}

void UEventComponent::BeginPlay()
{
	Super::BeginPlay();
	EventLog().Add(TEXT("Component:BeginPlay"));
}

void UEventComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	EventLog().Add(FString(TEXT("Component:EndPlay:")) + ReasonName(EndPlayReason));
}

void UEventComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Counts per component, while the log line below doesn't say which component ticked.
	++TickCount;
	EventLog().Add(TEXT("Component:Tick"));
}

IMPLEMENT_QLX_CLASS(AEventActor, TEST_PACKAGE, CLASS_None, nullptr)
{
	// Registers both subobject pointers as reflected properties. The names come from the members,
	// so renaming a member renames its property.
	Builder.Property(QLX_MEMBER(Events));
	Builder.Property(QLX_MEMBER(Root));
}

AEventActor::AEventActor()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	RootComponent = Root;
	Events = CreateDefaultSubobject<UEventComponent>(FName(TEXT("Events")));
	// The class default object runs this constructor too. Skipping templates keeps its
	// construction out of the log, so "Actor:Construct" stands for a real instance.
	if (!IsTemplate()) EventLog().Add(TEXT("Actor:Construct"));
}

void AEventActor::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	EventLog().Add(TEXT("Actor:PreInitializeComponents"));
}

void AEventActor::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	EventLog().Add(TEXT("Actor:PostInitializeComponents"));
}

void AEventActor::BeginPlay()
{
	Super::BeginPlay();
	EventLog().Add(TEXT("Actor:BeginPlay"));
}

void AEventActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	EventLog().Add(TEXT("Actor:Tick"));
}

void AEventActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// With the base first, entries logged by components that end during this call precede the
	// actor's own.
	Super::EndPlay(EndPlayReason);
	EventLog().Add(FString(TEXT("Actor:EndPlay:")) + ReasonName(EndPlayReason));
}

void AEventActor::Destroyed()
{
	Super::Destroyed();
	EventLog().Add(TEXT("Actor:Destroyed"));
}

// --- Ticking ----------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(ATickActor, TEST_PACKAGE, CLASS_None, nullptr) {}

ATickActor::ATickActor()
{
	PrimaryActorTick.bCanEverTick = true;
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
}

void ATickActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// The delta stays with this actor, while the shared log gets its name, which shows the order
	// among several actors.
	Deltas.Add(DeltaSeconds);
	EventLog().Add(GetName());
}

IMPLEMENT_QLX_CLASS(UTickComponent, TEST_PACKAGE, CLASS_None, nullptr) {}

UTickComponent::UTickComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UTickComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Owner and component names are joined by a dot: component "B" on actor "A" logs "A.B". The
	// component must have an owner, as GetOwner is dereferenced.
	EventLog().Add(GetOwner()->GetName() + TEXT(".") + GetName());
}

// Shared by the whole process and not reset here, so its value carries over from one test to the
// next.
int32 UTickableObject::DefaultObjectTicks = 0;

IMPLEMENT_QLX_CLASS(UTickableObject, TEST_PACKAGE, CLASS_None, nullptr) {}

void UTickableObject::Tick(float DeltaTime)
{
	(void)DeltaTime;
	// A tick of the class default object counts twice: in this static, which a test can read
	// without finding that object, and in its own Ticks.
	if (HasAnyFlags(RF_ClassDefaultObject)) ++DefaultObjectTicks;
	++Ticks;
}

IMPLEMENT_QLX_CLASS(ATimerActor, TEST_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(UTimerTarget, TEST_PACKAGE, CLASS_None, nullptr)
{
	// Makes the function reachable by name. OnTimer is not registered and can only be bound
	// through a C++ member pointer.
	QLX_FUNCTION(OnDynamicTimer);
}

// --- Subsystems -----------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UTestEngineSubsystem, TEST_PACKAGE, CLASS_None, nullptr) {}

void UTestEngineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	bInitialized = true;
}

IMPLEMENT_QLX_CLASS(UTestGameInstanceSubsystem, TEST_PACKAGE, CLASS_None, nullptr) {}

void UTestGameInstanceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	SubsystemLog().Add(TEXT("GameInstanceSubsystem:Initialize"));
}

void UTestGameInstanceSubsystem::Deinitialize()
{
	// Logs before the base tears down, the reverse of Initialize, so the entry is written while
	// the subsystem is still whole.
	SubsystemLog().Add(TEXT("GameInstanceSubsystem:Deinitialize"));
	Super::Deinitialize();
}

IMPLEMENT_QLX_CLASS(UTestDependentSubsystem, TEST_PACKAGE, CLASS_None, nullptr) {}

void UTestDependentSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Brings the other subsystem up before returning, so "GameInstanceSubsystem:Initialize" is
	// logged ahead of this one's entry whichever of the two the collection reaches first.
	Dependency = Collection.InitializeDependency<UTestGameInstanceSubsystem>();
	SubsystemLog().Add(TEXT("DependentSubsystem:Initialize"));
}

void UTestDependentSubsystem::Deinitialize()
{
	SubsystemLog().Add(TEXT("DependentSubsystem:Deinitialize"));
	Super::Deinitialize();
}

IMPLEMENT_QLX_CLASS(UTestDeclinedSubsystem, TEST_PACKAGE, CLASS_None, nullptr) {}

// The abstract flag in this registration is what marks the class as one not to be instantiated.
IMPLEMENT_QLX_CLASS(UTestAbstractSubsystem, TEST_PACKAGE, CLASS_Abstract, nullptr) {}

IMPLEMENT_QLX_CLASS(UTestLocalPlayerSubsystem, TEST_PACKAGE, CLASS_None, nullptr) {}

void UTestLocalPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	SubsystemLog().Add(TEXT("LocalPlayerSubsystem:Initialize"));
}

void UTestLocalPlayerSubsystem::Deinitialize()
{
	SubsystemLog().Add(TEXT("LocalPlayerSubsystem:Deinitialize"));
	Super::Deinitialize();
}

// --- Joining -----------------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(ATestPawn, TEST_PACKAGE, CLASS_None, nullptr) {}

ATestPawn::ATestPawn()
{
	// An actor's location is that of its root component. Without one the pawn couldn't report the
	// player start's position, which the map test checks.
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
}

void ATestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	++InputSetups;
	// Bound to the press only, so holding or releasing the key adds nothing to Jumps.
	PlayerInputComponent->BindAction(FName(TEXT("Jump")), IE_Pressed, this, &ATestPawn::Jump);
}

IMPLEMENT_QLX_CLASS(ATestPlayerController, TEST_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(ATestGameSession, TEST_PACKAGE, CLASS_None, nullptr) {}

FString ATestGameSession::ApproveLogin(const FString& Options)
{
	// A returned text is the refusal shown to the player. The match may sit anywhere in the
	// options, so a name containing "banned" is refused as well.
	if (Options.Contains(TEXT("banned"))) return FString(TEXT("You are banned"));
	return Super::ApproveLogin(Options);
}

IMPLEMENT_QLX_CLASS(ATestGameMode, TEST_PACKAGE, CLASS_None, nullptr) {}

ATestGameMode::ATestGameMode()
{
	// Chosen in the constructor, so the choice is already in the class defaults when a world
	// spawns this mode by class alone.
	DefaultPawnClass = ATestPawn::StaticClass();
	PlayerControllerClass = ATestPlayerController::StaticClass();
	GameSessionClass = ATestGameSession::StaticClass();
}

void ATestGameMode::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
	// Recorded before the base judges the login, so a refused attempt leaves its options and
	// address behind too.
	LastPreLoginOptions = Options;
	LastPreLoginAddress = Address;
	Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
}

IMPLEMENT_QLX_CLASS(UTestAsyncAction, TEST_PACKAGE, CLASS_None, nullptr) {}
