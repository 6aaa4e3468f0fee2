/*
 * Builds the UDP transport for a net driver. InitListen and InitConnect each call CreateTransport,
 * which turns the driver's config values into transport settings, and pass the new transport to
 * the UNetDriver overload, which carries on from there. A server's slot count is worked out at
 * that moment, so later changes to the session's limits do not reach a running transport.
 */
#include "IpNetDriver.h"

#include "ENetTransport.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameSession.h"

#include <algorithm>

IMPLEMENT_QLX_CLASS(UIpNetDriver, TEXT("/Script/OnlineSubsystemUtils"), CLASS_Transient | CLASS_Config, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(MaxClients), CPF_Config);
	Builder.Property(QLX_MEMBER(ExtraClientSlots), CPF_Config);
	Builder.Property(QLX_MEMBER(InitialConnectTimeout), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxPendingConnectionsPerAddress), CPF_Config);
	Builder.Property(QLX_MEMBER(LocalBindAddress), CPF_Config);
	Builder.Property(QLX_MEMBER(HandshakeTimeout), CPF_Config);
	Builder.Property(QLX_MEMBER(PreLoginMaxPacketSize), CPF_Config);
	Builder.Property(QLX_MEMBER(ReceiveBudget), CPF_Config);
	Builder.Property(QLX_MEMBER(ReceiveBufferBytes), CPF_Config);
	Builder.Property(QLX_MEMBER(LimitLogInterval), CPF_Config);
}

FENetTransportSettings UIpNetDriver::MakeTransportSettings(bool bServer) const
{
	FENetTransportSettings Settings;
	Settings.MaxPeers = bServer ? GetClientSlots() : 1;
	// The driver admits a connection once its pre-login passed.
	Settings.bPeersNeedAdmission = bServer;
	Settings.ConnectTimeoutSeconds = InitialConnectTimeout;
	if (!bServer) Settings.BindAddress = LocalBindAddress;
	Settings.MaxPacketSize = MaxPacketSize;
	Settings.PreLoginMaxPacketSize = PreLoginMaxPacketSize;
	Settings.MaxPendingPerAddress = MaxPendingConnectionsPerAddress;
	Settings.HandshakeTimeoutSeconds = HandshakeTimeout;
	Settings.ReceiveBudgetSeconds = ReceiveBudget;
	Settings.ReceiveBufferBytes = ReceiveBufferBytes;
	Settings.LogIntervalSeconds = LimitLogInterval;
	return Settings;
}

int32 UIpNetDriver::GetClientSlots() const
{
	if (MaxClients > 0) return MaxClients;
	// InitListen builds the transport before the base body runs, so the driver may have no world
	// yet; the outer is tried then.
	const UWorld* World = GetWorld() ? GetWorld() : Cast<UWorld>(GetOuter());
	const AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	const AGameSession* Session = GameMode ? GameMode->GameSession : nullptr;
	if (!Session) return 256;
	// Negative values count as 0. With 16 players, 2 spectators and 16 extra slots this gives 34.
	return std::max(Session->MaxPlayers, 0) + std::max(Session->MaxSpectators, 0) + std::max(ExtraClientSlots, 0);
}

std::unique_ptr<INetTransport> UIpNetDriver::CreateTransport(bool bForServer)
{
	// The driver's own pre-login log lines follow the same interval as the transport's.
	PreLoginCloseLogInterval = LimitLogInterval;
	return std::make_unique<FENetTransport>(MakeTransportSettings(bForServer));
}

bool UIpNetDriver::InitListen(UWorld* InWorld, int32 Port, FString& OutError)
{
	return UNetDriver::InitListen(InWorld, CreateTransport(true), Port, OutError);
}

bool UIpNetDriver::InitConnect(UWorld* InWorld, const FString& Address, const FString& URLOptions, const FUniqueNetIdRepl& UniqueId,
							   FString& OutError)
{
	return UNetDriver::InitConnect(InWorld, CreateTransport(false), Address, URLOptions, UniqueId, OutError);
}
