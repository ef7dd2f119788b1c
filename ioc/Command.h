#pragma once
// Commands run by the command binder when their signal is dispatched. A command is created for
// each run, gets its marked fields injected, then Execute runs. A command that has to wait (for a
// scene load, say) calls Retain() and later Release(); in a sequence the next command starts only
// when the previous one has finished.
#include <functional>
#include <memory>

namespace ioc {

class Command : public std::enable_shared_from_this<Command> {
  public:
    virtual ~Command() = default;
    virtual void Execute() = 0;

    void Retain() { _retained = true; }
    // Lets a retained command finish; the sequence goes on from here.
    void Release();
    bool retained() const { return _retained; }

  private:
    friend class CommandRun;
    bool _retained = false;
    std::function<void()> _onRelease;
};

}  // namespace ioc
