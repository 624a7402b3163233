#pragma once
// The reactive-streams layer: subscriptions, streams, subjects, reactive properties, timers, the
// main-thread queue.
#include "Disposable.h"
#include "MainThreadDispatcher.h"
#include "Observable.h"
#include "ReactiveProperty.h"
#include "Subject.h"
#include "Timers.h"
