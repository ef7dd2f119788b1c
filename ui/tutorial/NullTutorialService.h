/*
 * Lets code that depends on ITutorialService run without tutorials: state queries answer as idle,
 * and requests to act are dropped with a logged warning.
 */
#pragma once
// Nothing running, nothing done; listeners are kept but never called.
#include "kit/NullDebug.h"
#include "ui/tutorial/ITutorialService.h"

namespace vorsk {

class NullTutorialService : public ITutorialService {
  public:
    engine::Event<std::string>& OnTutorialBeginEvent() override { return _begin; }
    engine::Event<std::string>& OnTutorialCompleteEvent() override { return _complete; }
    engine::Event<std::string>& OnTutorialAbortEvent() override { return _abort; }
    void InitializeTutorials() override { Warn(); }
    // The id, running and queue queries answer without a warning, so polling them does not flood
    // the log.
    std::string CurrentTutorialId() const override { return {}; }
    bool IsRunning() const override { return false; }
    int TutorialQueueLength() const override { return 0; }
    void TryStartTutorial(const std::string&, bool) override { Warn(); }
    // False whatever ids are passed, including an empty list.
    bool IsRunningAny(const std::vector<std::string>&) override {
        Warn();
        return false;
    }
    bool IsTutorialDone(const std::string&) override {
        Warn();
        return false;
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullTutorialService>(); }
    // Real members, so the references handed out stay valid as long as this service lives.
    engine::Event<std::string> _begin;
    engine::Event<std::string> _complete;
    engine::Event<std::string> _abort;
};

}  // namespace vorsk
