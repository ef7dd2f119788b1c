/*
 * Drives a spider through its life on two animators, the crack's and the monster's, skipping
 * whichever is not set.
 */
#include "game/world/Spider.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/Sounds.h"

namespace vorsk {

Spider::Spider()
    : AttackHash(engine::Animator::StringToHash("Attack")),
      DeadHash(engine::Animator::StringToHash("Dead")) {}

void Spider::AppearSpider() {
    if (Crack) Crack->gameObject().SetActive(true);
    Sounds::Play("SpiderHiss", &transform());
    // The callback holds its own reference to the model and not the spider component, so it can
    // test 1.7 s later whether the model still exists.
    engine::Ref<engine::Animator> monster = Monster;
    engine::Engine::Get().AfterRealtime(kMonsterDelay, [monster] {
        if (monster) monster->gameObject().SetActive(true);
    });
}

void Spider::Attack() {
    if (Monster) Monster->SetBool(AttackHash, true);
}

void Spider::Dead() {
    if (!Monster) return;
    // The attack flag stays up until it is cleared, so it is lowered before the death trigger is
    // raised.
    Monster->SetBool(AttackHash, false);
    Monster->SetTrigger(DeadHash);
}

void Spider::HideAway() {
    if (Monster) Monster->gameObject().SetActive(false);
    if (Crack) Crack->gameObject().SetActive(false);
}

namespace {
const auto kBaseEnemy = engine::RegisterComponent<BaseEnemy>("BaseEnemy");
const auto kSpider = engine::RegisterComponent<Spider, BaseEnemy>("Spider", [](auto& f) {
    f.Field("Crack", &Spider::Crack);
    f.Field("Monster", &Spider::Monster);
});
}  // namespace

}  // namespace vorsk
