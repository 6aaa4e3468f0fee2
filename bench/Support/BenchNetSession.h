#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Net/InProcessNetwork.h"
#include "UObject/UObjectGlobals.h"

#include <functional>
#include <memory>
#include <vector>

class APawn;
class APlayerController;
class FPlayWorld;
class INetTransport;
class UClass;
class UNetDriver;
class UObject;

namespace QLXBench
{
	constexpr float FrameSeconds = 1.f / 60.f;

	// For a benchmark's main, after benchmark::Initialize: logs only warnings and
	// worse, registers the reflected types and starts GEngine.
	void StartEngine();

	// A world with its context and game instance, as the engine runs one; the
	// map URL carries MaxPlayers.
	std::unique_ptr<FPlayWorld> MakeWorld(ENetMode NetMode, UClass* GameModeClass, int32 MaxPlayers);

	// A dedicated server and NumClients clients joined to it over the
	// in-process network, each client a world of its own. Every world ticks in
	// every engine frame. Construction joins the clients; when that fails,
	// Error says why and the session is not to be used.
	class FNetSession
	{
	public:
		struct FOptions
		{
			int32 NumClients = 64;
			// The server's game mode (its DefaultPawnClass is each player's pawn); AGameModeBase when null.
			UClass* GameModeClass = nullptr;
			// Engine frames the clients get to join.
			int32 MaxJoinFrames = 600;
			// Wraps the server's transport (to pause a counter during its sends, say); none when empty.
			std::function<std::unique_ptr<INetTransport>(std::unique_ptr<INetTransport>)> WrapServerTransport;
		};

		struct FClient
		{
			std::unique_ptr<FPlayWorld> World;
			UNetDriver* Driver = nullptr;
			bool bJoined = false;
		};

		explicit FNetSession(const FOptions& InOptions);
		// Shuts the drivers down, ends the worlds and collects the garbage.
		~FNetSession();
		FNetSession(const FNetSession&) = delete;
		FNetSession& operator=(const FNetSession&) = delete;

		bool IsReady() const { return Error.IsEmpty(); }

		// The network delivers, then GEngine ticks every world.
		void EngineFrame();
		void TickFrames(int32 Frames);
		// Engine frames until Done() holds, at most MaxFrames; whether it holds.
		bool TickUntil(const std::function<bool()>& Done, int32 MaxFrames);

		// A frame without the server's send: deliver, the clients receive and
		// answer, deliver again, the server receives. With the server's own
		// TickFlush between two of these, a benchmark times the send alone.
		void Drain();

		void SetNetSettings(const FInProcessNetwork::FSettings& Settings);

		bool AllJoined() const;
		// Bytes the server's client connections have sent since they opened.
		int64 ServerBytesSent() const;
		// Each joined player's pawn on the server, in connection order (null without one).
		std::vector<APawn*> ServerPawns() const;
		// That client's own player controller; null before it arrived.
		APlayerController* ClientController(int32 Client) const;
		// A client's copy of a replicated object of the server; null until it arrived.
		UObject* FindClientCopy(const FClient& Client, const UObject* ServerObject) const;
		UObject* FindClientCopy(int32 Client, const UObject* ServerObject) const;
		template <class T, class ClientType>
		T* FindClientCopy(const ClientType& Client, const T* ServerObject) const
		{
			return Cast<T>(FindClientCopy(Client, static_cast<const UObject*>(ServerObject)));
		}

		FOptions Options;
		std::unique_ptr<FInProcessNetwork> Net;
		std::unique_ptr<FPlayWorld> Server;
		UNetDriver* ServerDriver = nullptr;
		std::vector<std::unique_ptr<FClient>> Clients;
		FString Error;
	};
}
