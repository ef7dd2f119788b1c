#include "ioc/CommandBinder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace ioc {

void Command::Release() {
    retained_ = false;
    if (auto done = std::move(onRelease_)) {
        onRelease_ = nullptr;
        done();
    }
}

CommandBinder::CommandBinder(InjectionBinder& injectionBinder) : injection_(injectionBinder) {}

CommandBinder::~CommandBinder() {
    alive_.reset();
    for (auto& [key, slot] : bindings_)
        if (slot.unlisten) slot.unlisten();
    // Runs still held by a retained command end here; its later Release does nothing.
    auto runs = std::move(runs_);
    runs.clear();
}

void CommandBinder::Unbind(std::type_index signal) {
    auto it = bindings_.find(signal);
    if (it == bindings_.end()) return;
    if (it->second.unlisten) it->second.unlisten();
    bindings_.erase(it);
}

void CommandBinder::ReactTo(std::type_index signal, const Overrides& payload) {
    auto it = bindings_.find(signal);
    if (it == bindings_.end()) return;
    CommandBinding& binding = *it->second.binding;
    auto run = std::make_shared<CommandRun>(*this, binding.commands(), binding.isSequence(), payload);
    if (binding.isOnce()) Unbind(signal);
    runs_.push_back(run);
    run->Next();
}

void CommandBinder::Finished(CommandRun* run) {
    auto it = std::find_if(runs_.begin(), runs_.end(), [&](auto& r) { return r.get() == run; });
    if (it == runs_.end()) return;
    // Keep the run alive until its caller's frame has unwound.
    auto keep = *it;
    runs_.erase(it);
}

CommandRun::CommandRun(CommandBinder& binder, std::vector<CommandBinding::Entry> commands, bool sequence,
                       Overrides payload)
    : binder_(binder),
      binderAlive_(binder.alive_),
      commands_(std::move(commands)),
      sequence_(sequence),
      payload_(std::move(payload)) {}

void CommandRun::Next() {
    if (running_ || finished_) return;
    running_ = true;
    auto self = shared_from_this();
    while (index_ < commands_.size()) {
        if (binderAlive_.expired()) return;
        const auto& entry = commands_[index_++];
        std::shared_ptr<Command> command;
        try {
            command = entry.make(binder_.injection_, &payload_);
            command->Execute();
        } catch (const std::exception& e) {
            engine::Log::Error("[Command] " + entry.name + " failed: " + e.what());
            continue;
        }
        if (!command->retained()) continue;
        std::weak_ptr<CommandRun> weak = self;
        Command* raw = command.get();
        command->onRelease_ = [weak, raw] {
            if (auto run = weak.lock()) run->Released(raw);
        };
        held_.push_back(std::move(command));
        if (sequence_) {
            running_ = false;
            return;
        }
    }
    running_ = false;
    if (held_.empty()) {
        finished_ = true;
        if (!binderAlive_.expired()) binder_.Finished(this);
    }
}

void CommandRun::Released(Command* command) {
    std::erase_if(held_, [&](auto& c) { return c.get() == command; });
    if (running_) return;  // released from inside its own Execute: the loop goes on by itself
    if (sequence_ || held_.empty()) Next();
}

}  // namespace ioc
