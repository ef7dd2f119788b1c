#pragma once
// The command binder: commands keyed by signal type.
//
//   commandBinder.Bind<StartContextSignal>().InSequence().To<LogCommand>().To<LoadCommand>();
//   injectionBinder.GetInstance<StartContextSignal>()->Dispatch();   // runs the sequence
//
// Binding a signal also binds it in the injection binder as a single instance of the context, so
// whoever injects it dispatches the same signal. A signal's payloads are offered to the
// commands' marked fields by type.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ioc/Command.h"
#include "ioc/InjectionBinder.h"
#include "ioc/Signal.h"

namespace ioc {

class CommandBinding {
  public:
    struct Entry {
        std::string name;  // qualified type name, for logs
        std::shared_ptr<Command> (*make)(InjectionBinder&, const Overrides*);
    };

    template <class C>
    CommandBinding& To() {
        static_assert(std::is_base_of_v<Command, C>, "commands derive from ioc::Command");
        _commands.push_back(Entry{detail::QualifiedName(typeid(C)), &MakeCommand<C>});
        return *this;
    }
    // Commands run one after another, each waiting for a retained one before it.
    CommandBinding& InSequence() {
        _sequence = true;
        return *this;
    }
    // The binding is removed after its first run.
    CommandBinding& Once() {
        _once = true;
        return *this;
    }

    bool isSequence() const { return _sequence; }
    bool isOnce() const { return _once; }
    const std::vector<Entry>& commands() const { return _commands; }

  private:
    template <class C>
    static std::shared_ptr<Command> MakeCommand(InjectionBinder& binder, const Overrides* overrides) {
        return detail::Construct<C>(binder, overrides);
    }
    std::vector<Entry> _commands;
    bool _sequence = false;
    bool _once = false;
};

class CommandRun;

class CommandBinder {
  public:
    explicit CommandBinder(InjectionBinder& injectionBinder);
    ~CommandBinder();
    CommandBinder(const CommandBinder&) = delete;
    CommandBinder& operator=(const CommandBinder&) = delete;

    // The binding of signal S (made on first use), to which commands are appended.
    template <class S>
    CommandBinding& Bind() {
        auto key = std::type_index(typeid(S));
        auto it = _bindings.find(key);
        if (it != _bindings.end()) return *it->second.binding;
        if (!_injection.HasBinding<S>() || !_injection.GetInstance<S>()) _injection.Bind<S>().ToSingleton();
        auto signal = _injection.GetInstance<S>();
        Slot slot;
        slot.binding = std::make_unique<CommandBinding>();
        slot.signal = signal;
        CommandBinding* binding = slot.binding.get();
        Listen(*signal, key);
        slot.unlisten = [signal, this] { signal->RemoveListener(this); };
        _bindings.emplace(key, std::move(slot));
        return *binding;
    }
    template <class S>
    CommandBinding* GetBinding() {
        auto it = _bindings.find(std::type_index(typeid(S)));
        return it == _bindings.end() ? nullptr : it->second.binding.get();
    }
    template <class S>
    void Unbind() {
        Unbind(std::type_index(typeid(S)));
    }
    void Unbind(std::type_index signal);

    // Runs the commands bound to `signal` now (what a dispatch of that signal does).
    void ReactTo(std::type_index signal, const Overrides& payload = {});

    // Runs that are still waiting on a retained command.
    size_t activeRunCount() const { return _runs.size(); }

  private:
    friend class CommandRun;
    struct Slot {
        std::unique_ptr<CommandBinding> binding;
        std::shared_ptr<void> signal;
        std::function<void()> unlisten;
    };

    template <class... Args>
    void Listen(Signal<Args...>& signal, std::type_index key) {
        signal.AddListener(this, [this, key](Args... args) {
            Overrides payload;
            (payload.Add(std::make_shared<std::decay_t<Args>>(args)), ...);
            ReactTo(key, payload);
        });
    }
    void Finished(CommandRun* run);

    InjectionBinder& _injection;
    std::unordered_map<std::type_index, Slot> _bindings;
    std::vector<std::shared_ptr<CommandRun>> _runs;
    // Expires with the binder, so a run whose command ended the context stops touching it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// One run of a binding's commands.
class CommandRun : public std::enable_shared_from_this<CommandRun> {
  public:
    CommandRun(CommandBinder& binder, std::vector<CommandBinding::Entry> commands, bool sequence,
               Overrides payload);
    void Next();
    bool finished() const { return _finished; }

  private:
    void Released(Command* command);
    CommandBinder& _binder;
    std::weak_ptr<int> _binderAlive;
    std::vector<CommandBinding::Entry> _commands;
    bool _sequence;
    Overrides _payload;
    size_t _index = 0;
    std::vector<std::shared_ptr<Command>> _held;
    bool _running = false;
    bool _finished = false;
};

}  // namespace ioc
