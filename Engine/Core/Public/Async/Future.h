#pragma once

#include "CoreTypes.h"
#include "Async/TaskGraphInterfaces.h"
#include "Misc/AssertionMacros.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace QLX::Private
{
	template <typename ResultType>
	struct TFutureState
	{
		std::mutex Mutex;
		std::condition_variable Condition;
		bool bReady = false;
		std::conditional_t<std::is_void_v<ResultType>, bool, std::optional<ResultType>> Result{};
		// Set when a graph task produces the result, so that waiting on the
		// game thread runs game-thread tasks instead of blocking.
		FGraphEventRef CompletionEvent;

		void Wait()
		{
			if (CompletionEvent.IsValid())
			{
				CompletionEvent->Wait();
			}
			std::unique_lock Lock(Mutex);
			Condition.wait(Lock, [this] { return bReady; });
		}

		bool IsReady()
		{
			std::lock_guard Lock(Mutex);
			return bReady;
		}

		template <typename... ArgTypes>
		void Set(ArgTypes&&... Args)
		{
			{
				std::lock_guard Lock(Mutex);
				check(!bReady);
				if constexpr (!std::is_void_v<ResultType>)
				{
					Result.emplace(std::forward<ArgTypes>(Args)...);
				}
				bReady = true;
			}
			Condition.notify_all();
		}
	};
}

// The result of work that finishes later. Move-only; Get() waits for it.
template <typename ResultType>
class TFuture
{
public:
	TFuture() = default;
	explicit TFuture(std::shared_ptr<QLX::Private::TFutureState<ResultType>> InState) : State(std::move(InState)) {}

	bool IsValid() const { return State != nullptr; }
	bool IsReady() const { return State && State->IsReady(); }
	void Wait() const
	{
		check(State);
		State->Wait();
	}

	// Waits, then returns the value (nothing for TFuture<void>).
	decltype(auto) Get() const
	{
		Wait();
		if constexpr (!std::is_void_v<ResultType>)
		{
			return static_cast<const ResultType&>(*State->Result);
		}
	}

	// Waits, then moves the value out and leaves the future invalid.
	ResultType Consume()
	{
		Wait();
		auto Taken = std::move(State);
		if constexpr (!std::is_void_v<ResultType>)
		{
			return std::move(*Taken->Result);
		}
	}

	void Reset() { State.reset(); }

	// Internal: ties waits to the graph event of the task that sets the value.
	void SetCompletionEvent(FGraphEventRef Event)
	{
		check(State);
		State->CompletionEvent = std::move(Event);
	}

private:
	std::shared_ptr<QLX::Private::TFutureState<ResultType>> State;
};

template <typename ResultType>
class TPromise
{
public:
	TPromise() : State(std::make_shared<QLX::Private::TFutureState<ResultType>>()) {}
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;
	TPromise(const TPromise&) = delete;
	TPromise& operator=(const TPromise&) = delete;

	// Once only.
	TFuture<ResultType> GetFuture()
	{
		check(!bFutureRetrieved);
		bFutureRetrieved = true;
		return TFuture<ResultType>(State);
	}

	template <typename... ArgTypes>
	void SetValue(ArgTypes&&... Args)
	{
		State->Set(std::forward<ArgTypes>(Args)...);
	}
	template <typename... ArgTypes>
	void EmplaceValue(ArgTypes&&... Args)
	{
		State->Set(std::forward<ArgTypes>(Args)...);
	}

private:
	std::shared_ptr<QLX::Private::TFutureState<ResultType>> State;
	bool bFutureRetrieved = false;
};
