#pragma once

// The only code that calls OpenGL ES. A frame is a series of passes; each chooses a target, may clear it, and
// submits batches. There is no depth buffer and no face culling: what comes later is painted on top.
// Colours are multiplied by alpha throughout, which lets additive and blended sprites share a draw call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/graphics.h"

namespace engine {

// The graphics card's side of textures and shaders, and the submission of batches.
class Device {
 public:
  // Null when the current context is older than OpenGL ES 3.0.
  static std::unique_ptr<Device> Create();
  static Device* Current();
  ~Device();

  // Fills the current context's screen with a colour at once, before any program is built.
  static void ClearScreen(Color color);

  // Between these two the passes of a frame are held back, and painted at its end only when they would paint
  // something else than those of the last frame did, or when `force`d: a picture that does not move costs
  // next to nothing. The answer tells whether anything was painted.
  void BeginFrame();
  bool EndFrame(bool force);
  // The next frame is painted whatever it holds: the screen's picture was lost, or a texture changed.
  void Invalidate() { repaint = true; }

  // A rectangle of the target in pixels from its bottom left: x, y, width, height. A negative width is all of
  // it.
  using Area = glm::ivec4;
  static constexpr Area kWhole{0, 0, -1, -1};

  // Null is the screen. Clearing and painting may keep `within` an area of the target.
  void SetTarget(const RenderTexture* texture);
  void Clear(Color color, Area within = kWhole);
  void Submit(const Batch& batch, const Mat4& viewProjection, const Texture* lightPicture = nullptr,
              Area within = kWhole);
  // Whether what the state paints changes with the time, whatever else stays.
  bool ReadsTheClock(const Batch::State& state, bool lit);
  // Copies the target, scaled to fit.
  void CopyTargetTo(const RenderTexture& destination);
  Bitmap ReadTarget() const;

  void Free(const Texture& texture) const;

  // Whether the driver paints on the processor, where every pixel of a pass costs: it is told apart by name.
  bool PaintsInSoftware() const { return software; }

  Graphics::Statistics statistics;

 private:
  struct UniformSlot {
    std::string name;
    int location = -1;
    uint32_t type = 0;
  };
  struct Program {
    uint32_t handle = 0;
    int viewProjection = -1;
    int lightMapping = -1;
    int time = -1;
    std::vector<UniformSlot> custom;
  };

  Device();

  static Program Link(const std::string& surface, bool lit, bool whole = false);
  const Program& ProgramFor(const Shader* shader, bool lit);
  void SetCustomUniforms(const Program& program, const Batch& batch, const Batch::State& state);
  void Bind(const Texture& texture, int unit) const;
  void Allocate(const Texture& texture) const;
  uint32_t FramebufferOf(const RenderTexture& texture) const;
  void ApplyState(const Batch::State& state) const;
  void ApplyScissor(Area clip) const;
  void GiveStencil() const;
  void ClearStencil() const;
  void PaintTarget(const RenderTexture* texture);
  void PaintClear(Color color, Area within);
  bool Misses(const Batch& batch, const Batch::Call& call, const Mat4& viewProjection, Area area) const;
  void PaintBatch(const Batch& batch, const Mat4& viewProjection, const Texture* lightPicture, Area within);
  void PaintCopy(const RenderTexture& destination);

  // A pass held back until the frame's end.
  struct Pass {
    enum class Kind : uint8_t { Target, Clear, Batch, Copy };
    Kind kind = Kind::Target;
    const RenderTexture* texture = nullptr;
    Color color{};
    Mat4 viewProjection{1};
    const Texture* lightPicture = nullptr;
    Area within = kWhole;
    bool operator==(const Pass&) const = default;
  };
  struct Frame {
    std::vector<Pass> passes;
    std::vector<Batch> batches;  // one for each batch pass, in order; kept to be refilled
    size_t batchCount = 0;
    std::vector<std::pair<const Texture*, uint64_t>> textures;  // what it samples, and its stamps then
    std::vector<PropertyBlock::Entry> globals;
    Vec2i screenSize{0, 0};
    float lightScale = 0;
    bool timed = false;  // a shader reads the clock
  };
  void NoteTexturesOf(Frame& frame);
  static bool SameFrames(const Frame& a, const Frame& b);

  uint32_t id;
  uint32_t vertexArray = 0;
  uint32_t vertexBuffer = 0;
  uint32_t indexBuffer = 0;
  uint32_t screenFramebuffer = 0;
  uint32_t targetFramebuffer = 0;
  mutable const RenderTexture* targetTexture = nullptr;  // null for the screen
  Vec2i targetSize{0, 0};
  Area paintedWithin = kWhole;    // of the batch being painted
  std::vector<Program> programs;  // the plain unlit and lit ones first
  bool software = false;
  bool recording = false;
  bool repaint = true;
  Frame frames[2];
  int frameIndex = 0;
};

}  // namespace engine
