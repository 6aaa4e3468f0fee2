/*
 * Sends calls of remote functions and runs those that arrive. Send turns the function into its
 * index in the class's table and the object into its network id, picks the connections, and lets
 * Write append the message to the buffer of the reliable or unreliable channel. Receive does the
 * reverse and checks target, function, owner and parameters before it runs anything. A call that
 * cannot be sent, or whose target is gone, is dropped, whereas a malformed or disallowed one makes
 * Receive return false.
 */
#include "NetRemoteCalls.h"

#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "NetDriverImpl.h"

#include <cstring>

namespace QLXNet
{
	void FRemoteCalls::Write(TArray<uint8>& Out, uint32 TargetId, uint16 Index, UFunction* Function, void* Parms)
	{
		const int32 Start = BeginMessage(Out, EMessage::RemoteCall);
		FNetWriter W(Out, &Net);
		FRemoteCallHead Head;
		Head.TargetId = TargetId;
		Head.FunctionIndex = Index;
		QLXNet::Write(W, Head);
		// Parameters go out in GetProperties order with no names or tags, so the loop in Receive
		// must visit the same ones in the same order. The return value is left out.
		for (FProperty* P : Function->GetProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm)) SerializeValues(P, W, static_cast<uint8*>(Parms) + P->GetOffset_ForInternal());
		EndMessage(Out, Start);
	}

	TArray<uint8>& FRemoteCalls::BufferFor(UNetConnection* Connection, UFunction* Function)
	{
		return Net.Buffer(Connection, Function->HasAnyFunctionFlags(FUNC_NetReliable) ? ENetChannelKind::Reliable : ENetChannelKind::Unreliable);
	}

	void FRemoteCalls::Send(UObject* Object, UFunction* Function, void* Parms)
	{
		// IndexOf also matches by name, so a super class's function finds the override in the
		// object's class. The table stops at MAX_uint16 entries, so the cast to uint16 below loses
		// nothing.
		const int32 Index = GetRemoteFunctions(Object->GetClass()).IndexOf(Function);
		if (Index == INDEX_NONE)
		{
			UE_LOG(LogNet, Warning, TEXT("%s is not a remote call of %s; the call is dropped"), *Function->GetName(), *Object->GetClass()->GetName());
			return;
		}
		// A client has one destination, the server, and can name just those objects that have a
		// network id.
		if (!Net.Driver.IsServer())
		{
			UNetConnection* Connection = Net.Driver.ServerConnection;
			if (!Connection || Connection->State != USOCK_Open) return;
			const uint32 Id = Net.GetIdForObject(Object);
			if (Id == 0 || Id == PathObjectId)
			{
				UE_LOG(LogNet, Warning, TEXT("%s: %s is not known to the server; the call is dropped"), *Function->GetName(), *Object->GetName());
				return;
			}
			Write(BufferFor(Connection, Function), Id, uint16(Index), Function, Parms);
			return;
		}
		AActor* Actor = GetOwningActor(Object);
		if (!Actor || !FReplicationWriter::ShouldReplicate(Actor))
		{
			UE_LOG(LogNet, Verbose, TEXT("%s on %s: the actor does not replicate; the call is dropped"), *Function->GetName(), *Object->GetName());
			return;
		}
		FRepActor* Rep = Net.Writer.Register(Actor);
		const uint32 Id = Net.GetIdForObject(Object);
		if (!Rep || Id == 0 || Id == PathObjectId)
		{
			UE_LOG(LogNet, Warning, TEXT("%s: %s does not replicate; the call is dropped"), *Function->GetName(), *Object->GetName());
			return;
		}
		const bool bReliable = Function->HasAnyFunctionFlags(FUNC_NetReliable);
		if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
		{
			// The parameters are serialized anew for each connection, into that connection's own
			// buffer.
			for (UNetConnection* Connection : Net.Driver.ClientConnections)
			{
				if (!FReplicationWriter::IsReplicationTarget(Connection) || !FReplicationWriter::IsRelevant(Actor, Connection)) continue;
				if (!Net.Writer.IsOpen(Connection, *Rep))
				{
					// An unreliable multicast is not worth opening the actor for. A reliable one
					// opens it first, so that the client can find the target.
					if (!bReliable) continue;
					Net.Writer.EnsureOpen(Connection, *Rep, Actor);
				}
				Write(BufferFor(Connection, Function), Id, uint16(Index), Function, Parms);
			}
			return;
		}
		// Neither server nor multicast path applies here: the call goes to the one connection that
		// owns the actor, and is dropped without a log if that is not a current replication
		// target.
		UNetConnection* Connection = Actor->GetNetConnection();
		if (!Connection || !FReplicationWriter::IsReplicationTarget(Connection) || !Net.Driver.ClientConnections.Contains(Connection)) return;
		Net.Writer.EnsureOpen(Connection, *Rep, Actor);
		Write(BufferFor(Connection, Function), Id, uint16(Index), Function, Parms);
	}

	// Returns true for a call that was dropped because its target is gone; false means the message
	// itself was unacceptable, with the reason in OutError.
	bool FRemoteCalls::Receive(UNetConnection* Connection, const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, &Net);
		FRemoteCallHead Head;
		if (!Read(Ar, Head))
		{
			OutError = TEXT("malformed remote call");
			return false;
		}
		const bool bServer = Net.Driver.IsServer();
		UObject* Target = nullptr;
		if (bServer)
		{
			bool bIssued = false;
			Target = Net.Ids.FindByIssuedId(Head.TargetId, bIssued);
			// An id that was never issued is an error, while one that was issued but whose object
			// is gone is normal timing.
			if (!bIssued)
			{
				OutError = FString::Printf(TEXT("remote call %u names unknown network id %u"), uint32(Head.FunctionIndex), Head.TargetId);
				return false;
			}
			if (!Target)
			{
				// The object went away while the call was on its way.
				UE_LOG(LogNet, Verbose, TEXT("Call %u: network id %u is gone; the call is dropped"), uint32(Head.FunctionIndex), Head.TargetId);
				return true;
			}
		}
		else
		{
			// A client cannot tell a target that has closed from one not yet open, so an unknown
			// id is just dropped.
			Target = Net.Ids.Find(Head.TargetId);
			if (!Target)
			{
				UE_LOG(LogNet, Verbose, TEXT("Call %u: network id %u is not here; the call is dropped"), uint32(Head.FunctionIndex), Head.TargetId);
				return true;
			}
		}
		const FRemoteFunctionTable& Table = GetRemoteFunctions(Target->GetClass());
		// The index comes from the wire and is checked against the table before use.
		UFunction* Function = Head.FunctionIndex < Table.Functions.Num() ? Table.Functions[Head.FunctionIndex] : nullptr;
		// The server accepts server functions; a client accepts client and multicast ones.
		const EFunctionFlags Allowed = bServer ? FUNC_NetServer : EFunctionFlags(FUNC_NetClient | FUNC_NetMulticast);
		if (!Function || !Function->HasAnyFunctionFlags(Allowed))
		{
			OutError = FString::Printf(TEXT("%s is not a remote call of %s that may come from the %s"),
									   Function ? *Function->GetName() : *FString::Printf(TEXT("function %u"), uint32(Head.FunctionIndex)),
									   *Target->GetClass()->GetName(), bServer ? TEXT("client") : TEXT("server"));
			return false;
		}
		if (bServer)
		{
			// Ownership is judged by the owning actor, so a call on a subobject needs the
			// connection of its actor.
			AActor* Actor = GetOwningActor(Target);
			if (!Actor || Actor->GetNetConnection() != Connection)
			{
				OutError = FString::Printf(TEXT("%s on %s from a connection that does not own it"), *Function->GetName(), *Target->GetName());
				return false;
			}
		}

		FValueBuffer Parms;
		Parms.Allocate(Function->ParmsSize, Function->GetMinAlignment());
		// Uses the same minimum of one byte as Allocate, for functions without parameters. From
		// InitializeParms on there is no early return, so DestroyParms below runs on each path;
		// the buffer itself frees only memory.
		std::memset(Parms.Data, 0, Function->ParmsSize > 0 ? Function->ParmsSize : 1);
		Function->InitializeParms(Parms.Data);
		for (FProperty* P : Function->GetProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm)) SerializeValues(P, Ar, Parms.Data + P->GetOffset_ForInternal());
		// The parameters must end exactly at the end of the message: if they take 10 of 12 bytes,
		// the call is refused.
		bool bOk = !Ar.IsError() && Ar.Tell() == Ar.TotalSize();
		if (!bOk) OutError = FString::Printf(TEXT("malformed parameters of %s"), *Function->GetName());
		// Validation sees only fully read parameters and runs before the function itself. A false
		// result stops the call and makes Receive fail.
		if (bOk && bServer && Function->HasAnyFunctionFlags(FUNC_NetValidate) && Function->ValidateFunc && !Function->ValidateFunc(Target, Parms.Data))
		{
			UE_LOG(LogNet, Warning, TEXT("RPC validation failed: %s_Validate on %s"), *Function->GetName(), *Target->GetName());
			OutError = FString::Printf(TEXT("%s_Validate"), *Function->GetName());
			bOk = false;
		}
		if (bOk) Target->ProcessEvent(Function, Parms.Data);
		Function->DestroyParms(Parms.Data);
		return bOk;
	}
}
