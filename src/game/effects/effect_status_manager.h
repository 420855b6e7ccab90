#pragma once

#include "game/effects/effect_records.h"
#include "game/prelude.h"

namespace game {

class EffectStatus;
struct EffectDataNew;

// Owns the live effects of a run and gives each a unique id. They outlive scenes, so that the heroes of the
// next level find theirs again.
class EffectStatusManager {
 public:
  static EffectStatusManager& Instance();

  // Forgets every effect; ids start from 1 again. The level that is being left still runs until its scene
  // unloads, so its roles keep reading theirs until then; only then do the forgotten ones end.
  void Reset();

  // An unregistered status. Unless a Ref holds it, it is freed at the end of the frame.
  EffectStatus& Create(const EffectDataNew& data, int level);

  EffectStatus* Get(int id) const;
  // One that is registered already keeps its id.
  void Register(EffectStatus& status);
  void Unregister(EffectStatus& status);

  std::vector<EffectStatusData> GetDatas() const;
  // Replaces all. The saved objects must exist by now, and look for their effects only afterwards.
  void LoadDatas(const std::vector<EffectStatusData>& records);

 private:
  EffectStatusManager();

  void EndForgottenRuns();
  static void KeepSpares(Graveyard& statuses);

  // All of them; the table below keeps the registered ones from being freed.
  std::unique_ptr<Graveyard> statuses = std::make_unique<Graveyard>();
  std::vector<std::unique_ptr<Graveyard>> forgottenRuns;
  std::map<int, Ref<EffectStatus>> effectStatusDict;
  std::vector<std::map<int, Ref<EffectStatus>>::node_type> spareEntries;  // taken out, to go in again
  int currentID = 0;
};

}  // namespace game
