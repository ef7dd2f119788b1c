/*
 * Walks a character and reports its arrival once. Move stores the callback and listens to the
 * walker's completion signal; OnCompleteMove stops listening, empties the stored callback and then
 * runs it.
 */
#include "game/world/CharacterContext.h"

#include "engine/assets/Registry.h"
#include "engine/core/Log.h"

namespace vorsk {

void CharacterContext::Move(engine::Vector3 position, MoveCallback callback) {
    // One callback is held at a time: a new move replaces a pending one, which is then dropped
    // without being run.
    _onMoveComplete = std::move(callback);
    if (!walker) {
        engine::Log::Error("CharacterContext '" + name() + "' has no walker: it cannot move");
        return;
    }
    walker->CharacterStateSignals().OnCompleteState.AddListener(this, &CharacterContext::OnCompleteMove);
    walker->MoveTo(position);
}

void CharacterContext::OnCompleteMove() {
    if (walker)
        walker->CharacterStateSignals().OnCompleteState.RemoveListener(this,
                                                                       &CharacterContext::OnCompleteMove);
    // Taken first: the callback may start the next move.
    auto callback = std::move(_onMoveComplete);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly;
    // HasPendingMove relies on that.
    _onMoveComplete = nullptr;
    if (callback) callback(*this);
}

void CharacterContext::OnViewDestroy() {
    if (walker)
        walker->CharacterStateSignals().OnCompleteState.RemoveListener(this,
                                                                       &CharacterContext::OnCompleteMove);
}

namespace {
const auto kContext = engine::RegisterComponent<CharacterContext>("CharacterContext", [](auto& f) {
    f.Field("walker", &CharacterContext::walker);
    f.Field("smbBehaviour", &CharacterContext::smbBehaviour);
});
}  // namespace

}  // namespace vorsk
