/*
 * Keeps a run's effects in two structures with separate jobs: the graveyard owns the objects,
 * while the table maps ids to references that stop it from freeing them. Create puts an object in
 * the graveyard, Register enters it in the table and Unregister takes it out. Finished statuses
 * and emptied entries are kept for reuse. Reset sets the whole graveyard aside until a scene
 * unloads or the application stops.
 */
#include "game/effects/effect_status_manager.h"

#include "engine/core/application.h"
#include "engine/scene/scenes.h"
#include "game/effects/effect_status.h"
#include "game/effects/rules/surroundings.h"

namespace game {

EffectStatusManager& EffectStatusManager::Instance() {
  static EffectStatusManager instance;
  return instance;
}

namespace {

// Effects come and go with every hurt of a fight; their storage is taken again.
constexpr size_t kSpareStatuses = 64;
constexpr size_t kSpareEntries = 64;

}  // namespace

void EffectStatusManager::KeepSpares(Graveyard& statuses) {
  statuses.KeepSpares(kSpareStatuses, [](Referable& status) { static_cast<EffectStatus&>(status).Forget(); });
}

EffectStatusManager::EffectStatusManager() {
  KeepSpares(*statuses);
  spareEntries.reserve(kSpareEntries);
  Application::OnStopped().Subscribe([this] {
    Reset();
    EndForgottenRuns();
  });
  Scenes::OnUnloaded().Subscribe([this](const std::string&) { EndForgottenRuns(); });
}

void EffectStatusManager::Reset() {
  effectStatusDict.clear();
  forgottenRuns.push_back(std::exchange(statuses, std::make_unique<Graveyard>()));
  KeepSpares(*statuses);
  currentID = 0;
}

void EffectStatusManager::EndForgottenRuns() { forgottenRuns.clear(); }

EffectStatus& EffectStatusManager::Create(const EffectDataNew& data, int level) {
  EffectStatus* status = static_cast<EffectStatus*>(statuses->TakeSpare().release());
  if (status) {
    status->Renew(data, level);
  } else {
    status = new EffectStatus(data, level);
  }
  statuses->Add(std::unique_ptr<EffectStatus>(status));
  return *status;
}

EffectStatus* EffectStatusManager::Get(int id) const {
  const auto found = effectStatusDict.find(id);
  return found == effectStatusDict.end() ? nullptr : found->second.Get();
}

void EffectStatusManager::Register(EffectStatus& status) {
  if (status.uniqueID != EffectStatus::ID_Unregistered && status.uniqueID != EffectStatus::ID_Null &&
      effectStatusDict.contains(status.uniqueID))
    return;
  status.uniqueID = ++currentID;
  if (spareEntries.empty()) {
    effectStatusDict[currentID] = &status;
    return;
  }
  auto entry = std::move(spareEntries.back());
  spareEntries.pop_back();
  // An extracted map node lets its key be changed, so an old entry goes back in under the new id
  // without an allocation.
  entry.key() = currentID;
  entry.mapped() = &status;
  effectStatusDict.insert(std::move(entry));
}

void EffectStatusManager::Unregister(EffectStatus& status) {
  // A status of a run left behind may carry an id that the next run has given out again.
  if (Get(status.uniqueID) == &status) {
    auto entry = effectStatusDict.extract(status.uniqueID);
    // The entry may wait long among the spares, and a reference left in it would keep the ended
    // effect from being freed.
    entry.mapped() = nullptr;
    if (spareEntries.size() < kSpareEntries) spareEntries.push_back(std::move(entry));
  }
  status.uniqueID = EffectStatus::ID_Unregistered;
}

std::vector<EffectStatusData> EffectStatusManager::GetDatas() const {
  std::vector<EffectStatusData> records;
  for (const auto& [id, status] : effectStatusDict) records.push_back(status->GetStatusData());
  return records;
}

void EffectStatusManager::LoadDatas(const std::vector<EffectStatusData>& records) {
  effectStatusDict.clear();
  currentID = 0;
  for (const EffectStatusData& record : records) {
    // Counted before the definition is looked up, so that the id of an effect left out is not
    // given out again: with records 3 and 9, and 9 left out, the next new id is 10.
    currentID = std::max(currentID, record.uniqueID);
    const EffectDataNew* data = effects::Definition(record.id_data);
    if (!data) {
      LogWarning("A saved effect is left out, because the game no longer has effect {}", record.id_data);
      continue;
    }
    EffectStatus& status = Create(*data, record.level);
    status.LoadStatusData(record);
    effectStatusDict[record.uniqueID] = &status;
  }
  // A second pass, so that every status loaded above can already be found by its id, whatever the
  // order of the records. Get answers null for those left out.
  for (const EffectStatusData& record : records) {
    if (EffectStatus* status = Get(record.uniqueID)) status->LateLoadStatusData(record);
  }
}

}  // namespace game
