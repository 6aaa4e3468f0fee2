#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
	struct Request;
	struct Response;
	class Server;
}

namespace QLXTest
{
	// A request as the server received it.
	struct FRecordedRequest
	{
		std::string Method;
		std::string Target;  // path and raw query, as sent
		std::string Path;
		std::string Body;
		std::vector<std::pair<std::string, std::string>> Headers;

		bool HasHeader(const std::string& Name) const;
		// The first value of the header (names without regard to case); empty when absent.
		std::string Header(const std::string& Name) const;
	};

	// A server on 127.0.0.1 and a free port, plain or TLS, for the fixture's
	// lifetime. It records every request and answers with the responder (200
	// and "{}" until set). With Hang(), requests get no answer until the
	// server stops.
	class FLoopbackHttpServer
	{
	public:
		enum class EMode
		{
			Http,
			// A self-signed certificate for the name "localhost" only, made now.
			Https,
		};
		using FResponder = std::function<void(const httplib::Request&, httplib::Response&)>;

		explicit FLoopbackHttpServer(EMode Mode = EMode::Http);
		~FLoopbackHttpServer();
		FLoopbackHttpServer(const FLoopbackHttpServer&) = delete;
		FLoopbackHttpServer& operator=(const FLoopbackHttpServer&) = delete;

		int Port() const { return BoundPort; }
		// "http://127.0.0.1:<port>" or "https://localhost:<port>", no trailing slash.
		std::string Origin() const;
		// The PEM file of the certificate (Https only), to trust it.
		const std::string& CertificateFile() const { return CertFile; }

		void SetResponder(FResponder InResponder);
		// Answers every request with this status, body and content type.
		void Reply(int Status, std::string Body, std::string ContentType = "application/json");
		void Hang();

		std::vector<FRecordedRequest> Requests() const;
		// Waits up to Seconds for Count requests; false if fewer came.
		bool WaitForRequests(size_t Count, double Seconds) const;

	private:
		void Handle(const httplib::Request& Request, httplib::Response& Response);

		std::unique_ptr<httplib::Server> Server;
		std::thread Thread;
		int BoundPort = 0;
		bool bTls = false;
		std::string TempDir;
		std::string CertFile;

		mutable std::mutex Mutex;
		mutable std::condition_variable Changed;
		std::vector<FRecordedRequest> Recorded;
		FResponder Responder;
		bool bHang = false;
		bool bStopping = false;
	};

	// A loopback port that nothing listens on (bound once, then closed).
	int ClosedLoopbackPort();

	// A bare HTTP/1.1 responder on 127.0.0.1 that records request lines and
	// bodies as they arrive, whatever the method's spelling, and answers 200 "{}".
	class FRawHttpServer
	{
	public:
		FRawHttpServer();
		~FRawHttpServer();
		FRawHttpServer(const FRawHttpServer&) = delete;
		FRawHttpServer& operator=(const FRawHttpServer&) = delete;

		int Port() const { return BoundPort; }
		std::string Origin() const { return "http://127.0.0.1:" + std::to_string(BoundPort); }
		// "METHOD TARGET HTTP/1.1" of each request, then its body.
		std::vector<std::pair<std::string, std::string>> Requests() const;

	private:
		void Serve(int Connection);

		int Listener = -1;
		int BoundPort = 0;
		std::thread Thread;
		std::atomic<bool> bStopping{false};
		mutable std::mutex Mutex;
		std::vector<std::pair<std::string, std::string>> Recorded;
	};
}
