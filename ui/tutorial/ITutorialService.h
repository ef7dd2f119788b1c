/*
 * A pure interface without state of its own, through which callers start tutorials by id, ask
 * about progress and subscribe to events.
 */
#pragma once
// Guided tutorials: start, query and listen for begin, complete and abort (by tutorial id).
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace vorsk {

class ITutorialService {
  public:
    virtual ~ITutorialService() = default;
    // The events are returned by reference, so the implementation must own them for as long as
    // listeners use them.
    virtual engine::Event<std::string>& OnTutorialBeginEvent() = 0;
    virtual engine::Event<std::string>& OnTutorialCompleteEvent() = 0;
    virtual engine::Event<std::string>& OnTutorialAbortEvent() = 0;
    virtual void InitializeTutorials() = 0;
    virtual std::string CurrentTutorialId() const = 0;
    virtual bool IsRunning() const = 0;
    virtual int TutorialQueueLength() const = 0;
    // Returns nothing; the outcome shows through the events and queries.
    virtual void TryStartTutorial(const std::string& tutorialId, bool addToQueue) = 0;
    virtual bool IsRunningAny(const std::vector<std::string>& tutorialIds) = 0;
    virtual bool IsTutorialDone(const std::string& tutorialId) = 0;
};

}  // namespace vorsk
