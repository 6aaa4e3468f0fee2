/*
 * Runs two small HTTP servers on loopback, each with a background thread of its own. In the first,
 * httplib calls Handle on a worker thread, which records the request and then runs the current
 * responder. The test thread sets the responder and reads the records under the same mutex, and
 * Changed wakes both waiting tests and hanging requests. The second works on the bare socket and
 * parses just enough of a request to find where its body ends.
 */
#include "LoopbackHttpServer.h"

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <strings.h>

namespace QLXTest
{
	namespace
	{
		// The certificate is passed as both issuer and subject because it signs itself. The
		// subject key identifier "hash" is computed from the public key, so the key must be set on
		// Cert before this is called.
		void AddExtension(X509* Cert, int Nid, const char* Value)
		{
			X509V3_CTX Context;
			X509V3_set_ctx_nodb(&Context);
			X509V3_set_ctx(&Context, Cert, Cert, nullptr, nullptr, 0);
			X509_EXTENSION* Extension = X509V3_EXT_conf_nid(nullptr, &Context, Nid, Value);
			if (!Extension) throw std::runtime_error("X509V3_EXT_conf_nid");
			// This stores a copy at the end of the list (-1), so the extension is still ours to
			// free.
			X509_add_ext(Cert, Extension, -1);
			X509_EXTENSION_free(Extension);
		}

		// A self-signed P-256 certificate valid for a day.
		void WriteSelfSignedCertificate(const std::string& CertPath, const std::string& KeyPath)
		{
			EVP_PKEY* Key = EVP_EC_gen("P-256");
			if (!Key) throw std::runtime_error("EVP_EC_gen");
			X509* Cert = X509_new();
			// X.509 versions count from zero: 2 means version 3, which extensions need.
			X509_set_version(Cert, 2);
			// The mask keeps the low 31 bits of the clock, so the serial is never negative.
			ASN1_INTEGER_set(X509_get_serialNumber(Cert), static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
			// Starts an hour in the past, so a clock that runs slightly behind still finds the
			// certificate valid.
			X509_gmtime_adj(X509_getm_notBefore(Cert), -3600);
			X509_gmtime_adj(X509_getm_notAfter(Cert), 24 * 3600);
			X509_set_pubkey(Cert, Key);
			X509_NAME* Name = X509_get_subject_name(Cert);
			X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
			// Issuer and subject are the same name, as a self-signed certificate needs.
			X509_set_issuer_name(Cert, Name);
			AddExtension(Cert, NID_basic_constraints, "critical,CA:TRUE");
			AddExtension(Cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
			AddExtension(Cert, NID_subject_key_identifier, "hash");
			// Clients match the host against this entry, which is why Origin uses the name
			// "localhost" for TLS.
			AddExtension(Cert, NID_subject_alt_name, "DNS:localhost");
			// Signing comes last because the signature covers every field and extension set above.
			if (X509_sign(Cert, Key, EVP_sha256()) == 0) throw std::runtime_error("X509_sign");

			FILE* CertOut = std::fopen(CertPath.c_str(), "wb");
			FILE* KeyOut = std::fopen(KeyPath.c_str(), "wb");
			if (!CertOut || !KeyOut) throw std::runtime_error("cannot write the certificate");
			PEM_write_X509(CertOut, Cert);
			PEM_write_PrivateKey(KeyOut, Key, nullptr, nullptr, 0, nullptr, nullptr);
			std::fclose(CertOut);
			std::fclose(KeyOut);
			X509_free(Cert);
			EVP_PKEY_free(Key);
		}
	}

	bool FRecordedRequest::HasHeader(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Headers)
			if (strcasecmp(Key.c_str(), Name.c_str()) == 0) return true;
		return false;
	}

	// An absent header and an empty one look the same here; HasHeader tells them apart.
	std::string FRecordedRequest::Header(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Headers)
			if (strcasecmp(Key.c_str(), Name.c_str()) == 0) return Value;
		return std::string();
	}

	FLoopbackHttpServer::FLoopbackHttpServer(EMode Mode) : bTls(Mode == EMode::Https)
	{
		if (bTls)
		{
			// mkdtemp replaces the X characters in place, so the string must be writable and holds
			// the real path afterwards.
			std::string Template = (std::filesystem::temp_directory_path() / "qlx-tls-XXXXXX").string();
			if (!mkdtemp(Template.data())) throw std::runtime_error("mkdtemp");
			TempDir = Template;
			CertFile = TempDir + "/cert.pem";
			const std::string KeyFile = TempDir + "/key.pem";
			WriteSelfSignedCertificate(CertFile, KeyFile);
			Server = std::make_unique<httplib::SSLServer>(CertFile.c_str(), KeyFile.c_str());
		}
		else
		{
			Server = std::make_unique<httplib::Server>();
		}
		// One request per connection: a kept-alive connection would hold one of
		// the server's few worker threads, and stop() would wait for it.
		Server->set_keep_alive_max_count(1);
		// A peer that stalls gives its worker back after a second, which also limits the wait in
		// stop().
		Server->set_read_timeout(1, 0);
		Server->set_write_timeout(1, 0);
		// The routes read the body; other verbs (any spelling) are answered before routing, without one.
		const auto Route = [this](const httplib::Request& Request, httplib::Response& Response) { Handle(Request, Response); };
		// httplib also sends HEAD through the Get handlers, so HEAD is in the list below without a
		// route of its own.
		Server->Get(".*", Route);
		Server->Post(".*", Route);
		Server->Put(".*", Route);
		Server->Patch(".*", Route);
		Server->Delete(".*", Route);
		Server->Options(".*", Route);
		Server->set_pre_routing_handler([this](const httplib::Request& Request, httplib::Response& Response) {
			static const char* const Routed[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
			// The comparison is exact: "PATCH" goes on to its route, while "patch" would match
			// nothing here.
			for (const char* Method : Routed)
				if (Request.method == Method) return httplib::Server::HandlerResponse::Unhandled;
			Handle(Request, Response);
			return httplib::Server::HandlerResponse::Handled;
		});
		// Binding happens before the thread starts, so Port() and Origin() are valid as soon as
		// the constructor returns.
		BoundPort = Server->bind_to_any_port("127.0.0.1");
		if (BoundPort <= 0) throw std::runtime_error("cannot bind a loopback port");
		Thread = std::thread([this] { Server->listen_after_bind(); });
		// stop() only reaches a server that is already listening.
		for (int I = 0; I < 5000 && !Server->is_running(); ++I) std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}

	FLoopbackHttpServer::~FLoopbackHttpServer()
	{
		{
			// The flag changes under the mutex, so a hanging request can't miss the wake-up
			// between testing the flag and going to sleep. Hanging requests must be released
			// before stop(), which waits for the workers, and the folder goes only after the
			// thread has ended.
			std::lock_guard<std::mutex> Lock(Mutex);
			bStopping = true;
		}
		Changed.notify_all();
		Server->stop();
		if (Thread.joinable()) Thread.join();
		if (!TempDir.empty())
		{
			std::error_code Ignored;
			std::filesystem::remove_all(TempDir, Ignored);
		}
	}

	std::string FLoopbackHttpServer::Origin() const
	{
		return (bTls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(BoundPort);
	}

	void FLoopbackHttpServer::SetResponder(FResponder InResponder)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Handle copies the responder for each request, so one that is already being answered
		// keeps the old responder.
		Responder = std::move(InResponder);
	}

	void FLoopbackHttpServer::Reply(int Status, std::string Body, std::string ContentType)
	{
		SetResponder([Status, Body = std::move(Body), ContentType = std::move(ContentType)](const httplib::Request&, httplib::Response& Response) {
			Response.status = Status;
			Response.set_content(Body, ContentType.c_str());
		});
	}

	void FLoopbackHttpServer::Hang()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// Nothing clears this flag again. Hanging requests are still recorded, so WaitForRequests
		// works on them.
		bHang = true;
	}

	std::vector<FRecordedRequest> FLoopbackHttpServer::Requests() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Recorded;
	}

	bool FLoopbackHttpServer::WaitForRequests(size_t Count, double Seconds) const
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// The condition is tested before waiting, so requests that came earlier count too and a
		// Count of 0 returns true at once.
		return Changed.wait_for(Lock, std::chrono::duration<double>(Seconds), [&] { return Recorded.size() >= Count; });
	}

	void FLoopbackHttpServer::Handle(const httplib::Request& Request, httplib::Response& Response)
	{
		FRecordedRequest Entry;
		Entry.Method = Request.method;
		Entry.Target = Request.target;
		Entry.Path = Request.path;
		Entry.Body = Request.body;
		for (const auto& [Key, Value] : Request.headers) Entry.Headers.emplace_back(Key, Value);
		FResponder Current;
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			Recorded.push_back(std::move(Entry));
			Current = Responder;
			// Wakes WaitForRequests as soon as the request is recorded, before any answer is sent,
			// so a test may see a request whose response is still on its way.
			Changed.notify_all();
			if (bHang)
			{
				// Bounded, so a forgotten hang cannot hold the suite.
				Changed.wait_for(Lock, std::chrono::seconds(30), [&] { return bStopping; });
				return;
			}
		}
		// The copy runs after the mutex is released, so a slow responder blocks no other request
		// and a responder may itself call Requests() or SetResponder().
		if (Current)
			Current(Request, Response);
		else
		{
			Response.status = 200;
			Response.set_content("{}", "application/json");
		}
	}

	// Port 0 makes the system choose a free port, and getsockname reads back which one it was. The
	// result is 0 when either call fails.
	int ClosedLoopbackPort()
	{
		const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Address.sin_port = 0;
		socklen_t Length = sizeof(Address);
		int Port = 0;
		if (::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0
			&& ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
			Port = ntohs(Address.sin_port);
		::close(Socket);
		return Port;
	}

	FRawHttpServer::FRawHttpServer()
	{
		Listener = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		if (::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 || ::listen(Listener, 16) != 0
			|| ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
			throw std::runtime_error("cannot listen on loopback");
		BoundPort = ntohs(Address.sin_port);
		Thread = std::thread([this] {
			while (!bStopping)
			{
				pollfd Poll{Listener, POLLIN, 0};
				// The short timeout lets the loop see bStopping within about 50 ms even when
				// nobody connects.
				if (::poll(&Poll, 1, 50) <= 0) continue;
				const int Connection = ::accept(Listener, nullptr, nullptr);
				if (Connection >= 0) Serve(Connection);
			}
		});
	}

	FRawHttpServer::~FRawHttpServer()
	{
		bStopping = true;
		// The thread polls and accepts on Listener, so it must end before the socket is closed.
		Thread.join();
		::close(Listener);
	}

	std::vector<std::pair<std::string, std::string>> FRawHttpServer::Requests() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Recorded;
	}

	// Runs on the listener thread, so connections are served one after another. It owns Connection
	// and closes it at the end.
	void FRawHttpServer::Serve(int Connection)
	{
		std::string Data;
		// One deadline for the whole request, so a client that sends slowly can't extend it with
		// each piece.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		size_t HeadEnd = std::string::npos;
		size_t BodyLength = 0;
		while (std::chrono::steady_clock::now() < Deadline)
		{
			// The 4 is the blank line "\r\n\r\n" after the head. With HeadEnd at 60 and a
			// Content-Length of 5, reading stops once 69 bytes are there.
			if (HeadEnd != std::string::npos && Data.size() >= HeadEnd + 4 + BodyLength) break;
			pollfd Poll{Connection, POLLIN, 0};
			if (::poll(&Poll, 1, 50) <= 0) continue;
			char Buffer[4096];
			const ssize_t Read = ::recv(Connection, Buffer, sizeof(Buffer), 0);
			if (Read <= 0) break;
			Data.append(Buffer, static_cast<size_t>(Read));
			if (HeadEnd == std::string::npos && (HeadEnd = Data.find("\r\n\r\n")) != std::string::npos)
			{
				std::string Head = Data.substr(0, HeadEnd);
				// Header names ignore case, so a lowered copy is searched while Data keeps the
				// original spelling for the record.
				for (char& C : Head) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
				const size_t At = Head.find("\r\ncontent-length:");
				// 17 is the length of "\r\ncontent-length:", and strtoul skips the space before
				// the number. Without this header BodyLength stays 0 and the request ends with its
				// head.
				if (At != std::string::npos) BodyLength = std::strtoul(Head.c_str() + At + 17, nullptr, 10);
			}
		}
		// A request whose head never ended is not recorded, though it still gets the reply below.
		if (HeadEnd != std::string::npos)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Recorded.emplace_back(Data.substr(0, Data.find("\r\n")), Data.substr(HeadEnd + 4));
		}
		// Content-Length is the 2 bytes of "{}", and the send leaves out the string's closing
		// null. MSG_NOSIGNAL turns a client that has already gone into a failed send instead of a
		// signal that would end the process.
		const char Reply[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
		(void)::send(Connection, Reply, sizeof(Reply) - 1, MSG_NOSIGNAL);
		::close(Connection);
	}
}
