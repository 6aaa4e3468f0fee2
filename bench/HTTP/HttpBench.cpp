/*
 * Measures GET requests for one small JSON reply in four benchmarks: one request at a time and 16
 * in flight, each through bare libcurl and through the HTTP module. They share one server that
 * runs on its own threads in this process and starts when a benchmark first asks for it. Each loop
 * checks its requests and marks the run as failed when one goes wrong, so an error does not pass
 * as a fast reply. The batch pair runs one untimed batch first, while the sequential pair goes
 * straight into the timed loop.
 */
#include "HttpModule.h"
#include "Interfaces/IHttpResponse.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

// Requests per second of the HTTP module against a loopback server, beside a
// bare libcurl loop against the same server. Both keep their connections alive.
namespace
{
	const std::string ReplyBody = "{\"ticketId\":\"t-1\",\"status\":\"SEARCHING\",\"ipAddress\":\"\",\"port\":0}";

	class FBenchServer
	{
	public:
		FBenchServer()
		{
			// httplib closes a kept-alive connection after a set number of requests; the high
			// limit keeps reconnects out of the measurements.
			Server.set_keep_alive_max_count(1000000);
			Server.set_tcp_nodelay(true);
			// A thread for every kept-alive connection of the batch runs.
			Server.new_task_queue = [] { return new httplib::ThreadPool(64); };
			Server.Get(".*", [](const httplib::Request&, httplib::Response& Response) { Response.set_content(ReplyBody, "application/json"); });
			// The port is bound on this thread, so Port is final before the listening thread
			// exists and URL() can read it without a lock.
			Port = Server.bind_to_any_port("127.0.0.1");
			Thread = std::thread([this] { Server.listen_after_bind(); });
			while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		~FBenchServer()
		{
			// Stopping first makes listen_after_bind return; a join before it would wait forever.
			Server.stop();
			Thread.join();
		}
		std::string URL() const { return "http://127.0.0.1:" + std::to_string(Port) + "/prod/matchmaking/status?ticketId=t-1"; }

	private:
		httplib::Server Server;
		std::thread Thread;
		int Port = 0;
	};

	FBenchServer& Server()
	{
		static FBenchServer Instance;
		return Instance;
	}

	// Appends spaces instead of the payload, so the string's length counts the bytes received over
	// all calls, 63 for a whole reply. Returning anything but Size * Count would make libcurl
	// abort the transfer.
	size_t Discard(char*, size_t Size, size_t Count, void* User)
	{
		static_cast<std::string*>(User)->append(Size * Count, ' ');
		return Size * Count;
	}

	// Reference: one easy handle reused, one request after another.
	void BM_BareCurlSequential(benchmark::State& State)
	{
		const std::string URL = Server().URL();
		CURL* Easy = curl_easy_init();
		std::string Body;
		curl_easy_setopt(Easy, CURLOPT_URL, URL.c_str());
		curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &Discard);
		curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Body);
		curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
		for (auto _ : State)
		{
			Body.clear();
			if (curl_easy_perform(Easy) != CURLE_OK || Body.size() != ReplyBody.size()) State.SkipWithError("request failed");
		}
		curl_easy_cleanup(Easy);
		State.SetItemsProcessed(State.iterations());
	}
	// Wall time includes the wait for the server's threads, which this thread's CPU time would
	// miss.
	BENCHMARK(BM_BareCurlSequential)->UseRealTime();

	void BM_HttpModuleSequential(benchmark::State& State)
	{
		const FString URL(Server().URL());
		FHttpModule& Module = FHttpModule::Get();
		for (auto _ : State)
		{
			auto Request = Module.CreateRequest();
			Request->SetURL(URL);
			bool bOk = false;
			// bOk is still false if this has not run by the end of Flush, so an unfinished request
			// counts as failed too.
			Request->OnProcessRequestComplete().BindLambda([&bOk](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
				bOk = bSucceeded && Response && Response->GetContentLength() == static_cast<int32>(ReplyBody.size());
			});
			Request->ProcessRequest();
			Module.Flush(10.0);
			if (!bOk) State.SkipWithError("request failed");
		}
		State.SetItemsProcessed(State.iterations());
	}
	BENCHMARK(BM_HttpModuleSequential)->UseRealTime();

	constexpr int32 Batch = 16;

	// Reference: a multi handle with Batch easy handles, all in flight at once.
	void BM_BareCurlMultiBatch(benchmark::State& State)
	{
		const std::string URL = Server().URL();
		CURLM* Multi = curl_multi_init();
		curl_multi_setopt(Multi, CURLMOPT_MAXCONNECTS, 64L);  // as the module does
		std::vector<CURL*> Handles(Batch);
		// Neither vector is resized later, because libcurl keeps the addresses of the strings.
		std::vector<std::string> Bodies(Batch);
		for (int32 I = 0; I < Batch; ++I)
		{
			Handles[I] = curl_easy_init();
			curl_easy_setopt(Handles[I], CURLOPT_URL, URL.c_str());
			curl_easy_setopt(Handles[I], CURLOPT_WRITEFUNCTION, &Discard);
			curl_easy_setopt(Handles[I], CURLOPT_WRITEDATA, &Bodies[I]);
			curl_easy_setopt(Handles[I], CURLOPT_NOSIGNAL, 1L);
		}
		const auto RunBatch = [&] {
			for (int32 I = 0; I < Batch; ++I)
			{
				Bodies[I].clear();
				curl_multi_add_handle(Multi, Handles[I]);
			}
			int Running = Batch;
			int Done = 0;
			while (Done < Batch)
			{
				curl_multi_perform(Multi, &Running);
				int Queued = 0;
				while (CURLMsg* Message = curl_multi_info_read(Multi, &Queued))
				{
					if (Message->msg != CURLMSG_DONE) continue;
					if (Message->data.result != CURLE_OK) State.SkipWithError("request failed");
					// The result is read before this call, which invalidates Message. The handle
					// must also leave the multi handle before the next batch can add it again.
					curl_multi_remove_handle(Multi, Message->easy_handle);
					++Done;
				}
				// Skipped after the last reply, when no transfer is left to end the wait before
				// its 100 ms run out.
				if (Done < Batch) curl_multi_poll(Multi, nullptr, 0, 100, nullptr);
			}
		};
		// Connections are opened before timing starts, for both clients.
		RunBatch();
		for (auto _ : State) RunBatch();
		for (CURL* Handle : Handles) curl_easy_cleanup(Handle);
		curl_multi_cleanup(Multi);
		State.SetItemsProcessed(State.iterations() * Batch);
	}
	BENCHMARK(BM_BareCurlMultiBatch)->UseRealTime();

	void BM_HttpModuleBatch(benchmark::State& State)
	{
		const FString URL(Server().URL());
		FHttpModule& Module = FHttpModule::Get();
		const auto RunBatch = [&] {
			int32 Succeeded = 0;
			for (int32 I = 0; I < Batch; ++I)
			{
				auto Request = Module.CreateRequest();
				Request->SetURL(URL);
				Request->OnProcessRequestComplete().BindLambda([&Succeeded](FHttpRequestPtr, FHttpResponsePtr, bool bSucceeded) { Succeeded += bSucceeded; });
				Request->ProcessRequest();
			}
			Module.Flush(10.0);
			if (Succeeded != Batch) State.SkipWithError("request failed");
		};
		RunBatch();
		for (auto _ : State) RunBatch();
		State.SetItemsProcessed(State.iterations() * Batch);
	}
	BENCHMARK(BM_HttpModuleBatch)->UseRealTime();
}

BENCHMARK_MAIN();
