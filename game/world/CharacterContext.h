#pragma once
// The per-character hub: links the character's walker, squad, drag handler and animation-state
// behaviour, and walks the character to a point with a callback on arrival.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/world/BaseWalker.h"
#include "game/world/CharacterSMBBehaviour.h"
#include "ioc/View.h"

namespace vorsk {

// Defined with the squads and with drag and drop; here they are only linked.
class SquadManager;
class DragAndDropHandler;

class CharacterContext : public ioc::View {
  public:
    using MoveCallback = std::function<void(CharacterContext&)>;

    // Scene data.
    engine::Ref<vorsk::Walker> walker;
    engine::Ref<CharacterSMBBehaviour> smbBehaviour;

    vorsk::Walker* Walker() const { return walker.get(); }
    CharacterSMBBehaviour* SmbBehaviour() const { return smbBehaviour.get(); }

    // None for visitors. Set by the squad code, which knows the complete types.
    SquadManager* SquadGroup() const { return _squadGroup.get(); }
    template <class S = SquadManager>
    void SetSquadGroup(S* squad) {
        _squadGroup = engine::Ref<SquadManager>(squad);
    }
    DragAndDropHandler* DragAndDrop() const { return _dragAndDrop.get(); }
    template <class D = DragAndDropHandler>
    void SetDragAndDrop(D* handler) {
        _dragAndDrop = engine::Ref<DragAndDropHandler>(handler);
    }

    // Walks to `position`; `callback` runs with this character when the walk completes.
    void Move(engine::Vector3 position, MoveCallback callback);
    void OnCompleteMove();
    bool HasPendingMove() const { return static_cast<bool>(_onMoveComplete); }

  protected:
    void OnViewDestroy() override;

  private:
    MoveCallback _onMoveComplete;
    engine::Ref<SquadManager> _squadGroup;
    engine::Ref<DragAndDropHandler> _dragAndDrop;
};

}  // namespace vorsk
