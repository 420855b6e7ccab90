#pragma once

#include "game/world/entity/render_entity.h"

namespace engine {
class Sprite;
}

namespace game {

// One kind of debris.
struct RandomPieceInfo {
  ENGINE_RECORD(RandomPieceInfo)

  int minNum = 0;
  int maxNum = 0;             // other kinds are preferred once it is exceeded
  bool canDuplicate = false;  // two pieces may look the same
  std::vector<AssetRef<Sprite>> sprites;
};

class BrokenPiecesStatus final : public RenderObjectStatus {
  ENGINE_CLASS(BrokenPiecesStatus)

  struct StorePieceInfo {
    ENGINE_RECORD(StorePieceInfo)

    Vec2 position{};
    float angle = 0;
    Vec2 speed{};
    float rotate = 0;           // degrees a second
    int pieceSpriteIndex1 = 0;  // the kind, or without kinds the sprite's number
    int pieceSpriteIndex2 = 0;  // the sprite within the kind
  };

  float scale = 1;
  std::vector<StorePieceInfo> pieces;
};

class BrokenPieces final : public RenderObject {
  ENGINE_CLASS(BrokenPieces)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override { return {pieceTemplate}; }

  AssetRef<Template> pieceTemplate;
  std::vector<RandomPieceInfo> randomPieces;
  // Without kinds, pieces show numbered sprites: of this list, or else of this range.
  std::vector<int> spriteIds;
  int spriteIdFrom = 0, spriteIdTo = 0;
  int pieceNumMin = 0, pieceNumMax = 0;
  float posRadius = 0;
  float speedMax = 0;  // squared
  float rotateSpeedMax = 0;
  float timeMax = 0;  // until the fastest piece stops
  bool dontReduce = false;
  float colorFadeDuration = 0.2f;
  Color appearColor{1, 1, 1, 1};  // added to the pieces
  Color endColor{0.5f, 0.5f, 0.5f, 0.5f};
};

// What a broken prop leaves: pieces that fly apart and settle, and thin out where much debris lies together.
class BrokenEntity final : public RenderEntity {
  ENGINE_CLASS(BrokenEntity)

  static constexpr float TimeToClear = 10;
  static constexpr float ClearCheckRange = 8;

  BrokenEntity() { ObjectType = RenderObjectType::BrokenPiece; }

  void SetScale(float value) { scale = value; }
  void Break();
  // A zero direction is a random one. With a count, a time of 0 follows from it.
  void Shake(float time, int count, bool isRealTime) { Shake({}, time, count, isRealTime); }
  void Shake(Vec2 direction, float time, int count, bool isRealTime);

  bool PoolObjectOutOfView() const override { return isDead; }
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnBeforeDestroyed() override { currentShaking.Stop(); }
  void FrameUpdate() override;

  float scale = 1;
  Color color{0.5f, 0.5f, 0.5f, 0.5f};  // added to the pieces now

 private:
  using StorePieceInfo = BrokenPiecesStatus::StorePieceInfo;

  struct PieceInfo {
    Ref<RenderEntity> entity;
    int pieceSpriteIndex1 = 0;  // the kind, or without kinds the sprite's number
    int pieceSpriteIndex2 = 0;  // the sprite within the kind
    Vec3 speed{};               // z stays 0
    float rotate = 0;           // degrees a second
    bool ended = false;
    bool removing = false;
  };

  const BrokenPieces& Settings() const { return Deref(GetObjOrPrefabInstance<BrokenPieces>()); }
  void AddPiece(const StorePieceInfo& state, Color addColor);
  std::vector<StorePieceInfo> StorePieces() const;
  void Settle();
  void MovePiece(PieceInfo& piece) const;
  void ThinOut();
  void FadeRemovedPieces();
  Routine RemoveDownTo(int keep);
  Routine ShakeRoutine(Vec2 direction, float time, int count, bool isRealTime);

  std::vector<PieceInfo> pieceInfos;
  std::vector<StorePieceInfo> storesPieceInfo;        // while it is unmounted
  bool isDead = false;                                // all has settled
  std::vector<int> randomPiecesCounts;                // of each kind, by the last break
  std::vector<std::vector<bool>> randomPiecesExists;  // of each kind, the pictures the last break used
  float speedReduce = 0;                              // speed and spin lost per second, set by the last break
  float rotateReduce = 0;
  float colorTime = 0;
  float timeAfterDead = 0;
  RoutineHandle removingRoutine;
  RoutineHandle currentShaking;
};

}  // namespace game
