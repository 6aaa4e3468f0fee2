/*
 * Turns the server's command line into settings, and runs a paced frame loop that can be stopped
 * from outside. Parse stands apart from the loop: the caller carries its Duration over. Signal
 * handlers and RequestStop set one shared atomic flag, which RunFixedRate reads before each frame
 * or sleep.
 */
#include "ServerCommandLine.h"

#include "Engine/EngineBaseTypes.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/Parse.h"

#include <atomic>
#include <cmath>
#include <csignal>

bool FServerCommandLine::Parse(const TCHAR* CommandLine, FServerCommandLine& Out, FString& Error)
{
	// Filled locally and copied to Out only at the end, so a failed parse leaves Out as it was.
	FServerCommandLine Result;
	const TCHAR* Stream = CommandLine ? CommandLine : TEXT("");
	FString Token;
	while (FParse::Token(Stream, Token, false))
	{
		if (Token.IsEmpty()) continue;
		if (Token[0] != u'-')
		{
			if (!Result.Url.IsEmpty())
			{
				Error = FString::Printf(TEXT("Unexpected argument \"%s\": the map URL is already \"%s\""), *Token, *FURL::RedactOptions(Result.Url));
				return false;
			}
			Result.Url = Token;
			continue;
		}
		FString Key = Token.Mid(1);
		FString Value;
		const int32 Equals = Key.Find(TEXT("="));
		const bool bHasValue = Equals != INDEX_NONE;
		if (bHasValue)
		{
			// Value must be taken before Key is cut at the equals sign.
			Value = Key.Mid(Equals + 1).TrimQuotes();
			Key = Key.Left(Equals);
		}
		if (Key == TEXT("port"))
		{
			int64 Port = 0;
			// The int64 lets 70000 reach the range check and be refused there.
			if (!bHasValue || !Value.IsNumeric() || !LexTryParseString(Port, *Value) || Port < 1 || Port > 65535)
			{
				Error = FString::Printf(TEXT("Bad -port \"%s\": expected a number from 1 to 65535"), *Value);
				return false;
			}
			Result.Port = static_cast<int32>(Port);
		}
		else if (Key == TEXT("duration"))
		{
			double Seconds = 0;
			if (!bHasValue || !LexTryParseString(Seconds, *Value) || !std::isfinite(Seconds) || Seconds <= 0)
			{
				Error = FString::Printf(TEXT("Bad -duration \"%s\": expected a number of seconds above 0"), *Value);
				return false;
			}
			Result.Duration = Seconds;
		}
		else if (Key == TEXT("log"))
		{
			Result.bLog = true;
		}
		// Other switches belong to the engine and modules; they read them from FCommandLine.
	}
	Out = Result;
	return true;
}

namespace QLX::Launch
{
	namespace
	{
		std::atomic<bool> GStopRequested{false};
		extern "C" void OnStopSignal(int) { GStopRequested.store(true); }
	}

	void InstallStopSignals()
	{
		struct sigaction Action = {};
		Action.sa_handler = &OnStopSignal;
		sigemptyset(&Action.sa_mask);
		sigaction(SIGINT, &Action, nullptr);
		sigaction(SIGTERM, &Action, nullptr);
	}

	bool IsStopRequested() { return GStopRequested.load(); }
	void RequestStop() { GStopRequested.store(true); }
	// The loop never clears the flag itself: after a stop, another RunFixedRate returns 0 frames
	// until this is called.
	void ResetStopRequest() { GStopRequested.store(false); }

	int64 RunFixedRate(double TickRate, double Duration, const TFunction<bool(float)>& Tick)
	{
		// A rate of 0 or less gives no interval, so frames run without sleeping.
		const double Interval = TickRate > 0 ? 1.0 / TickRate : 0.0;
		const double Start = FPlatformTime::Seconds();
		double Last = Start;
		// Next is when the coming frame is due. At 20 per second, a frame due at 1.00 but run at
		// 1.03 leaves 1.05; run at 1.08, it gives 1.13.
		double Next = Start;
		int64 Frames = 0;
		while (!IsStopRequested())
		{
			const double Now = FPlatformTime::Seconds();
			if (Duration > 0 && Now - Start >= Duration) break;
			if (Now < Next)
			{
				FPlatformProcess::Sleep(static_cast<float>(Next - Now));
				continue;
			}
			const float Delta = static_cast<float>(Now - Last);
			Last = Now;
			// A late frame does not make the next ones come faster.
			Next = Now - Next > Interval ? Now + Interval : Next + Interval;
			// Counted before Tick, so the frame that returns false is included.
			++Frames;
			if (!Tick(Delta)) break;
		}
		return Frames;
	}
}

#include "Modules/ModuleManager.h"
IMPLEMENT_MODULE(FDefaultModuleImpl, Launch)
