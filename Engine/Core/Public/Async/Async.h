#pragma once

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"
#include "Templates/Function.h"

#include <type_traits>
#include <utility>

enum class EAsyncExecution
{
	TaskGraph,
	TaskGraphMainThread,
	Thread,
	ThreadIfForkSafe,
	ThreadPool,
	LargeThreadPool,
};

// Runs Function as a fire-and-forget graph task on Thread.
void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function);

namespace QLX::Private
{
	// Runs Job the given way; returns the graph event when it goes through the task graph.
	FGraphEventRef LaunchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Job);
}

// Runs Callable the given way and returns a future for its result. Thread
// work gets its own thread, pool work goes to GThreadPool (run even if the
// pool is destroyed first). Waiting on a TaskGraphMainThread future from the
// game thread runs game-thread tasks instead of blocking.
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr)
	-> TFuture<std::invoke_result_t<std::decay_t<CallableType>&>>
{
	using ResultType = std::invoke_result_t<std::decay_t<CallableType>&>;
	TPromise<ResultType> Promise;
	TFuture<ResultType> Future = Promise.GetFuture();
	TUniqueFunction<void()> Job = [Function = std::decay_t<CallableType>(std::forward<CallableType>(Callable)),
									  Promise = std::move(Promise), Completion = std::move(CompletionCallback)]() mutable
	{
		if constexpr (std::is_void_v<ResultType>)
		{
			Function();
			Promise.SetValue();
		}
		else
		{
			Promise.SetValue(Function());
		}
		if (Completion)
		{
			Completion();
		}
	};
	FGraphEventRef Event = QLX::Private::LaunchAsync(Execution, std::move(Job));
	if (Event.IsValid())
	{
		Future.SetCompletionEvent(std::move(Event));
	}
	return Future;
}
