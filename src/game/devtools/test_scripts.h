#pragma once

#include <map>

#include "engine/scene/component.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class FrameSprite;
class MeshFilter;
struct Mesh;
class Sprite;
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class SubtitleText;

// Small pieces that developers put into test scenes to try one feature at a time.

// Buttons of a test scene call these to watch a preload's progress in the log.
class Test3SceneController final : public Component {
  ENGINE_CLASS(Test3SceneController)

 public:
  // The dungeon preload of that level, not the tutorial's.
  void LoadDung(int levelId);
  void LoadMenu();

 private:
  // Stops with the controller.
  static Routine Preload(bool menu, int levelId);
};

// Lists every key of the asset catalogue in the log once the asset system is ready.
class AssetKeysLogger final : public Component {
  ENGINE_CLASS(AssetKeysLogger)

 protected:
  void OnCreate() override;
};

// Fades a subtitle line out over two seconds once told to.
class TestSubtitle final : public Component {
  ENGINE_CLASS(TestSubtitle)

 public:
  void Go();

  Ref<SubtitleText> subtitleText;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float remaining = 0;
  bool going = false;
};

// Holds a sprite display and a frame-sprite collection to look at one of its sprites.
class Test final : public Component {
  ENGINE_CLASS(Test)

 public:
  // What the editor's check of the component does: says "valid" for a collection with that sprite.
  void Validate() const;

  Ref<SpriteRenderer> sr;
  Ref<FrameSprite> scd;
  int spriteIndex = 0;

 protected:
  void OnCreate() override;
};

// Emits one particle at each point of a grid in turn, one every `interval` seconds.
class EmitterTest final : public Component {
  ENGINE_CLASS(EmitterTest)

 public:
  float interval = 1;
  Vec2 emitRange{};
  Vec2 emitSpace{};
  float time = 0;
  int emitNumX = 0;
  int emitNumY = 0;
  int current = 0;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

// Moves the scene object "2DLight" with the arrows or W, A, S and D, 30 units a second.
class interface_touch : public Component {
  ENGINE_CLASS(interface_touch)

 public:
  static inline int vertexCount = 0;
  Ref<SceneObject> cLight, cubeL;
  int lightCount = 1;

 protected:
  void OnFrame() override;
};

// The same, and takes the camera of the scene object "Camera" as it starts.
class interface_touch2 final : public interface_touch {
  ENGINE_CLASS(interface_touch2)

 public:
  Ref<Camera> cam;

 protected:
  void OnStart() override;
};

// Writes a warning at each turn of its object's life, to see in which order they come.
class LifecycleEventLogger final : public Component {
  ENGINE_CLASS(LifecycleEventLogger)

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Tell(std::string_view event) const;
};

// Counts the boundary edges of a collider's triangles: an edge of a single triangle is on the boundary.
class TileColliderEdgeCheck final : public Component {
  ENGINE_CLASS(TileColliderEdgeCheck)

 public:
  // Two vertex indices, the smaller first.
  struct IntPair {
    ENGINE_RECORD(IntPair)
    IntPair() = default;
    IntPair(int first, int second) : a(std::min(first, second)), b(std::max(first, second)) {}
    auto operator<=>(const IntPair&) const = default;
    int a = 0;
    int b = 0;
  };

  // Builds the mesh of the object's tile collider, shows it in `setToMesh` when there is one, and counts its
  // boundary edges; -1 without a collider that collides.
  int Test();
  // Takes the triangles of an index list, three at a time; answers how many edges lie on the boundary.
  int CountBoundaryEdges(std::span<const int> indices);

  // With the debug lines shown: the boundary edges of the triangles that start below index 500, in blue.
  void DrawMarker() const;

  std::shared_ptr<Mesh> mesh;
  Ref<MeshFilter> setToMesh;
  std::map<IntPair, bool> lineValid;

 protected:
  void OnFrame() override;
};

// The editor's markers of test scenes.
namespace Quarn::Editor {

// Marks a place in a test scene: a circle as wide as the object's x scale.
class EditorCircleDrawer final : public Component {
  ENGINE_CLASS(EditorCircleDrawer)

 public:
  // With the debug lines shown, as every marker.
  void DrawMarker() const;

  Color color = Color::White();

 protected:
  void OnFrame() override;
};

// Marks a line of `length` through the object's position, across or upright.
class EditorLineDrawer final : public Component {
  ENGINE_CLASS(EditorLineDrawer)

 public:
  std::pair<Vec2, Vec2> Line() const;
  void DrawMarker() const;

  Color color = Color::White();
  bool isVertical = false;
  float length = 10;

 protected:
  void OnFrame() override;
};

}  // namespace Quarn::Editor

namespace Quarn::Dev {

// Notes that a developer leaves in a scene.
class DevNote final : public Component {
  ENGINE_CLASS(DevNote)

 public:
  std::string note, note2;
};

}  // namespace Quarn::Dev

// Holds a monster's sprite for a look at it in a test scene; it does nothing by itself.
class DebugTestMonsterSprite final : public Component {
  ENGINE_CLASS(DebugTestMonsterSprite)

 public:
  Ref<SpriteRenderer> spriteController;
  AssetRef<Sprite> sprite;
};

// Only a marker.
class EnableCheck final : public Component {
  ENGINE_CLASS(EnableCheck)
};

// Hides its object when created; once shown again, its label tells the screen's dots per inch.
class ShowDPI final : public Component {
  ENGINE_CLASS(ShowDPI)

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
