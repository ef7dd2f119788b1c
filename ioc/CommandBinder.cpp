/*
 * Turns a dispatched signal into a run of its bound commands. ReactTo starts a CommandRun with its
 * own copy of the command list and payload; Next creates and executes the commands in order and
 * holds those still retained. Release leads back through Released, which may call Next again, and
 * a run with nothing left to do or hold is dropped by Finished. Runs check the binder's _alive
 * token before touching the binder.
 */
#include "ioc/CommandBinder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace ioc {

void Command::Release() {
    _retained = false;
    // The callback is moved out first because done() may drop the last reference to this command;
    // no member is touched after it.
    if (auto done = std::move(_onRelease)) {
        _onRelease = nullptr;
        done();
    }
}

CommandBinder::CommandBinder(InjectionBinder& injectionBinder) : _injection(injectionBinder) {}

CommandBinder::~CommandBinder() {
    _alive.reset();
    for (auto& [key, slot] : _bindings)
        if (slot.unlisten) slot.unlisten();
    // Runs still held by a retained command end here; its later Release does nothing.
    auto runs = std::move(_runs);
    runs.clear();
}

void CommandBinder::Unbind(std::type_index signal) {
    auto it = _bindings.find(signal);
    if (it == _bindings.end()) return;
    if (it->second.unlisten) it->second.unlisten();
    _bindings.erase(it);
}

void CommandBinder::ReactTo(std::type_index signal, const Overrides& payload) {
    auto it = _bindings.find(signal);
    if (it == _bindings.end()) return;
    CommandBinding& binding = *it->second.binding;
    auto run = std::make_shared<CommandRun>(*this, binding.commands(), binding.isSequence(), payload);
    // Unbinding before the run keeps a command that dispatches the same signal again from starting
    // a Once binding twice.
    if (binding.isOnce()) Unbind(signal);
    _runs.push_back(run);
    run->Next();
}

void CommandBinder::Finished(CommandRun* run) {
    auto it = std::find_if(_runs.begin(), _runs.end(), [&](auto& r) { return r.get() == run; });
    if (it == _runs.end()) return;
    // Keep the run alive until its caller's frame has unwound.
    auto keep = *it;
    _runs.erase(it);
}

CommandRun::CommandRun(CommandBinder& binder, std::vector<CommandBinding::Entry> commands, bool sequence,
                       Overrides payload)
    : _binder(binder),
      _binderAlive(binder._alive),
      _commands(std::move(commands)),
      _sequence(sequence),
      _payload(std::move(payload)) {}

void CommandRun::Next() {
    if (_running || _finished) return;
    _running = true;
    // Keeps this run alive if a command destroys the binder and its list of runs.
    auto self = shared_from_this();
    while (_index < _commands.size()) {
        if (_binderAlive.expired()) return;
        const auto& entry = _commands[_index++];
        std::shared_ptr<Command> command;
        try {
            command = entry.make(_binder._injection, &_payload);
            command->Execute();
        } catch (const std::exception& e) {
            engine::Log::Error("[Command] " + entry.name + " failed: " + e.what());
            continue;
        }
        if (!command->retained()) continue;
        std::weak_ptr<CommandRun> weak = self;
        Command* raw = command.get();
        // Set only after Execute has returned, so a Release during Execute merely clears the flag
        // tested above.
        command->_onRelease = [weak, raw] {
            if (auto run = weak.lock()) run->Released(raw);
        };
        _held.push_back(std::move(command));
        if (_sequence) {
            _running = false;
            return;
        }
    }
    _running = false;
    if (_held.empty()) {
        _finished = true;
        if (!_binderAlive.expired()) _binder.Finished(this);
    }
}

// With two commands held in a parallel run, the first release leaves one and does nothing more;
// the second empties the list and calls Next, which finds no commands left and finishes. A
// sequence goes on at its single held command's release.
void CommandRun::Released(Command* command) {
    std::erase_if(_held, [&](auto& c) { return c.get() == command; });
    if (_running) return;  // released from inside its own Execute: the loop goes on by itself
    if (_sequence || _held.empty()) Next();
}

}  // namespace ioc
