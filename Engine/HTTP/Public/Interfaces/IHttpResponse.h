#pragma once

#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type
	{
		Unknown = 0,
		Ok = 200,
		Created = 201,
		NoContent = 204,
		BadRequest = 400,
		Denied = 401,
		Forbidden = 403,
		NotFound = 404,
		ServerError = 500,
	};

	inline bool IsOk(int32 StatusCode) { return StatusCode >= 200 && StatusCode <= 206; }
}

// The reply to a request that completed: status code, headers and body.
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	// The body read as UTF-8 (invalid sequences become U+FFFD).
	virtual FString GetContentAsString() const = 0;
};
