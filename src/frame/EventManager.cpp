/*
 * Creates the event bus on first use and registers its reset, again each time it has to be
 * rebuilt.
 */
#include "EventManager.h"

#include "SingletonRegistry.h"

namespace Quendra {

std::unique_ptr<EventCollector> EventManager::mEventCollector;

EventCollector& EventManager::Collector() {
    if (!mEventCollector) {
        mEventCollector = std::make_unique<EventCollector>();
        SingletonRegistry::Add([] { mEventCollector.reset(); });
    }
    return *mEventCollector;
}

}  // namespace Quendra
