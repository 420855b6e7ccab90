/*
 * Turns batches of triangles into OpenGL calls, painting either at once or from a recorded frame.
 * Between BeginFrame and EndFrame, SetTarget, Clear, Submit and CopyTargetTo only list passes;
 * EndFrame compares that list with the previous frame's and runs the matching Paint functions if
 * something differs. Outside a frame the same four go straight to those functions. Textures and
 * shaders get their GL objects on first use and remember the id of the device that made them, so a
 * new device makes them afresh. Colours are multiplied by their alpha throughout, and a GL context
 * has to be current before Create is called.
 */
#include "engine/render/device/device.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <limits>

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"

namespace engine {
namespace {

constexpr int kMainUnit = 0;
constexpr int kLightUnit = 1;
constexpr int kFirstCustomUnit = 2;
constexpr int kSmallestMipLevel = 2;  // as far as the gaps in an atlas keep its sprites apart
constexpr int kMaskValues = 255;      // what the stencil can tell apart from its cleared state

// A negative alpha in inMultiply makes a card additive: at -0.5, multiply.a becomes 0, so blending
// leaves all of what lies beneath, while `alpha` keeps 0.5 to scale the added colour. The rgb of
// inMultiply is used as it comes, so a fading card must have its rgb scaled down along with its
// alpha. `add` is flat and comes from one vertex of each triangle, so the corners of a card should
// agree on it.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 _ViewProjection;
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec4 inMultiply;
layout(location = 3) in vec4 inAdd;
out vec2 uv;
out vec3 worldPosition;
out vec4 multiply;
flat out vec4 add;
out float alpha;
void main() {
  uv = inUv;
  worldPosition = inPosition;
  multiply = vec4(inMultiply.rgb, max(inMultiply.a, 0.0));
  alpha = abs(inMultiply.a);
  add = inAdd;
  gl_Position = _ViewProjection * vec4(inPosition, 1.0);
})";

constexpr const char* kFragmentHead = R"(
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _LightPicture;
uniform vec3 _LightMapping;
uniform float _Time;
in vec2 uv;
in vec3 worldPosition;
in vec4 multiply;
flat in vec4 add;
in float alpha;
out vec4 fragment;
#line 1
)";

constexpr const char* kFragmentMain = R"(
void main() {
  vec4 surface = Surface();
  vec3 color = surface.rgb * multiply.rgb;
#ifdef LIT
  color *= texture(_LightPicture, gl_FragCoord.xy * _LightMapping.xy).rgb * _LightMapping.z + add.w;
#endif
  fragment = vec4(color + add.rgb * (surface.a * alpha), surface.a * multiply.a);
})";

// The bias keeps pictures crisp until they are drawn at about half their size.
constexpr const char* kPlainSurface = "vec4 Surface() { return texture(_MainTex, uv, -0.45); }";
// Magenta, and without any uniform, so that a shader that fails is plain to see. Link falls back
// to it and does not try again if this one fails too.
constexpr const char* kErrorSurface = "vec4 Surface() { return vec4(1.0, 0.0, 1.0, 1.0); }";

// Set by the constructor and cleared by the destructor, so there is meant to be one device at a
// time.
Device* current = nullptr;
// Counted up before use, so the first device is 1 and 0 is left to mean a texture that is on no
// device.
uint32_t lastDeviceId = 0;

// A shader that fails is logged and returned all the same; the program then does not link, and
// that is where Link notices.
GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    LogError("A shader does not compile: {}", std::string_view(message));
  }
  return shader;
}

// GL notes the buffer bound to GL_ARRAY_BUFFER at the moment of this call, so the vertex array and
// the vertex buffer must be bound before it.
void DescribeAttribute(GLuint index, GLint floats, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, sizeof(Batch::CardVertex),
                        reinterpret_cast<const void*>(offset));
}

// Filtering and blending need colours already multiplied by alpha, or the hidden colour of clear
// pixels would bleed into the edges. Adding 127 rounds to the nearest: 200 at alpha 128 gives
// (25600 + 127) / 255 = 100. Alpha 0 gives 0, and opaque pixels would not change, so they are
// skipped.
void MultiplyByAlpha(std::vector<uint8_t>& rgba) {
  uint8_t* pixel = rgba.data();
  for (const uint8_t* end = pixel + rgba.size(); pixel != end; pixel += 4) {
    if (pixel[3] == 255) continue;
    for (int channel = 0; channel < 3; ++channel) pixel[channel] = (pixel[channel] * pixel[3] + 127) / 255;
  }
}

std::vector<uint8_t> ReadPackagedPixels(const std::string& path, int width, int height,
                                        std::future<std::optional<Bitmap>>& readAhead) {
  std::optional<Bitmap> bitmap;
  // Taking the result of a future uses it up, so only the first upload gets the picture read
  // ahead; a later device finds the future invalid and reads the file itself.
  if (readAhead.valid()) {
    bitmap = readAhead.get();
  } else {
    Guarded("Reading an atlas", [&] { bitmap = Bitmap::FromPng(Assets::ReadPackagedFile(path)); });
  }
  // The size must match exactly, since the upload reads width * height * 4 bytes from what is
  // returned. On failure a fully transparent picture of the expected size takes its place, and
  // drawing goes on.
  if (!bitmap || bitmap->width != width || bitmap->height != height) {
    LogError("The picture {} is missing or damaged", path);
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4);
  }
  MultiplyByAlpha(bitmap->rgba);
  return std::move(bitmap->rgba);
}

// Each pixel of the next mip level is the mean of the four below it; an odd last row or column is left out,
// as the level's size is rounded down. Done here, since the software driver builds a program for its first
// mipmap, which cost a tenth of a second before the first picture.
std::vector<uint8_t> HalveRgba(const std::vector<uint8_t>& pixels, int width, int height) {
  const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
  std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * halfHeight * 4);
  const auto at = [&](int x, int y, int channel) {
    // The clamping matters just for a side of one pixel, where 2 * x + 1 would be past the end;
    // that pixel is then counted twice. With a width of 5, half is 2 and columns 0 to 3 are read.
    return pixels[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 +
                  channel];
  };
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        const int sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                        at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel);
        // Adding 2 rounds to the nearest: 0, 0, 0 and 255 give 257 / 4 = 64.
        half[(static_cast<size_t>(y) * halfWidth + x) * 4 + channel] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

// Level 0 must have been uploaded already, as the pixels are overwritten here level by level. A
// picture of 100 by 50 gets levels of 50 by 25 and 25 by 12.
void UploadMipLevels(std::vector<uint8_t> pixels, int width, int height) {
  for (int level = 1; level <= kSmallestMipLevel; ++level) {
    pixels = HalveRgba(pixels, width, height);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
}

// The source factor is one because colours carry their alpha already. Multiply gives source *
// target + target * (1 - alpha): white at alpha 0.5 is stored as 0.5 and leaves a target of 0.8 at
// 0.4 + 0.4 = 0.8. Darken takes the smaller of the two values, and GL_MIN ignores the factors.
void ApplyBlend(BlendMode blend) {
  if (blend == BlendMode::Opaque) return glDisable(GL_BLEND);
  glEnable(GL_BLEND);
  glBlendEquation(blend == BlendMode::Darken ? GL_MIN : GL_FUNC_ADD);
  glBlendFuncSeparate(blend == BlendMode::Multiply ? GL_DST_COLOR : GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                      GL_ONE_MINUS_SRC_ALPHA);
}

// Write puts a mask's number into the stencil and paints no colour; Inside then paints where that
// number stands, and the remaining mode where it does not. Writing has to come before the calls
// that test it, within the same batch.
void ApplyStencil(Batch::Stencil stencil, int mask) {
  using enum Batch::Stencil;
  const bool paints = stencil != Write;
  glColorMask(paints, paints, paints, paints);
  if (stencil == Off) return glDisable(GL_STENCIL_TEST);
  glEnable(GL_STENCIL_TEST);
  const GLenum test = stencil == Write ? GL_ALWAYS : stencil == Inside ? GL_EQUAL : GL_NOTEQUAL;
  // The number runs from 1 to 255, so it never equals the cleared 0: mask 0 is stored as 1 and
  // mask 254 as 255. Mask 255 comes round to 1 again and shares its number with mask 0.
  glStencilFunc(test, 1 + mask % kMaskValues, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, stencil == Write ? GL_REPLACE : GL_KEEP);
}

}  // namespace

std::unique_ptr<Device> Device::Create() {
  // Without a current context glGetString gives null, and this is tested before epoxy is asked for
  // the version, where 30 means 3.0. Callers must be ready for a null device.
  if (glGetString(GL_VERSION) == nullptr || epoxy_gl_version() < 30) return nullptr;
  return std::unique_ptr<Device>(new Device());
}

Device* Device::Current() { return current; }

void Device::ClearScreen(Color color) {
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

Device::Device() : id(++lastDeviceId) {
  current = this;
  GLint screen = 0;
  // The screen is whichever framebuffer is bound at this moment, as on some platforms it is not
  // number 0. The device must therefore be made while the screen is bound.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  screenFramebuffer = screen;

  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &indexBuffer);
  // The vertex array comes first because it records the index buffer binding and the attributes.
  // All three stay bound for the device's life, and PaintBatch fills the buffers without binding
  // them again.
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  DescribeAttribute(0, 3, offsetof(Batch::CardVertex, position));
  DescribeAttribute(1, 2, offsetof(Batch::CardVertex, uv));
  DescribeAttribute(2, 4, offsetof(Batch::CardVertex, multiply));
  DescribeAttribute(3, 4, offsetof(Batch::CardVertex, add));

  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = renderer ? renderer : "";
  // The driver's name is searched for a known part, since it usually carries more, such as a
  // version. An unknown or missing name counts as hardware.
  software = std::ranges::any_of(
      std::initializer_list<std::string_view>{"llvmpipe", "softpipe", "swrast", "SwiftShader"},
      [&](std::string_view known) { return name.find(known) != std::string_view::npos; });
  if (software) LogInfo("Drawn on the processor by {}: the cheaper passes are taken", name);

  glDisable(GL_DITHER);
  // GL expects rows to start at multiples of four bytes by default. A one-channel picture 5 pixels
  // wide has rows of 5 bytes and would be read as if they took 8, which skews it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The order matters: ProgramFor takes programs[lit] for a call without a shader, so the unlit
  // program must be at 0 and the lit one at 1.
  programs.push_back(Link(kPlainSurface, /*lit=*/false));
  programs.push_back(Link(kPlainSurface, /*lit=*/true));
}

// Textures that outlive the device go with the context.
Device::~Device() {
  for (const Program& program : programs) glDeleteProgram(program.handle);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  glDeleteVertexArrays(1, &vertexArray);
  current = nullptr;
}

// Joins the version line, the LIT switch, the shared head and the surface source; `whole` means
// that the source brings its own main. What comes back is always a program to draw with, though it
// may be the magenta one.
Device::Program Device::Link(const std::string& surface, bool lit, bool whole) {
  const std::string fragment = fmt::format("#version 300 es\n{}{}{}{}", lit ? "#define LIT" : "",
                                           kFragmentHead, surface, whole ? "" : kFragmentMain);
  Program program;
  program.handle = glCreateProgram();
  for (GLuint shader : {Compile(GL_VERTEX_SHADER, kVertexShader), Compile(GL_FRAGMENT_SHADER, fragment)}) {
    glAttachShader(program.handle, shader);
    // An attached shader is only marked for deletion here and goes when its program does.
    glDeleteShader(shader);
  }
  glLinkProgram(program.handle);
  GLint linked = 0;
  glGetProgramiv(program.handle, GL_LINK_STATUS, &linked);
  if (!linked && surface != kErrorSurface) {
    glDeleteProgram(program.handle);
    return Link(kErrorSurface, lit);
  }

  // Uniforms are set on the program in use, hence this call before the sampler units are given
  // out. Those units are fixed, so setting them once is enough.
  glUseProgram(program.handle);
  GLint count = 0;
  glGetProgramiv(program.handle, GL_ACTIVE_UNIFORMS, &count);
  // GL lists just the uniforms that the linked program really uses. One that a shader declares but
  // never reads costs nothing per call, and a _Time that is not read does not make a frame count
  // as timed.
  for (GLint i = 0; i < count; ++i) {
    char text[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.handle, i, sizeof text, nullptr, &size, &type, text);
    const std::string_view name = text;
    const int location = glGetUniformLocation(program.handle, text);
    if (name == "_MainTex") {
      glUniform1i(location, kMainUnit);
    } else if (name == "_LightPicture") {
      glUniform1i(location, kLightUnit);
    } else if (name == "_ViewProjection") {
      program.viewProjection = location;
    } else if (name == "_LightMapping") {
      program.lightMapping = location;
    } else if (name == "_Time") {
      program.time = location;
    } else {
      program.custom.push_back({text, location, type});
    }
  }
  return program;
}

// A shader is linked when it is first needed, once for each of lit and unlit, and keeps the index
// of the result, with -1 for not yet. A shader that failed keeps the index of its magenta program,
// so it is not compiled and logged again in each frame. Indices from another device are dropped,
// as they point into that device's list.
const Device::Program& Device::ProgramFor(const Shader* shader, bool lit) {
  if (shader == nullptr) return programs[lit];
  if (shader->deviceId != id) {
    shader->deviceId = id;
    shader->programs[0] = shader->programs[1] = -1;
  }
  int& index = shader->programs[lit];
  if (index < 0) {
    index = static_cast<int>(programs.size());
    programs.push_back(Link(shader->source, lit, shader->whole));
  }
  return programs[index];
}

// A value given with the call wins over a global one; with neither, numbers are zero and textures
// white. Each slot is set for each call, even if the program stays the same, because GL keeps a
// program's uniforms and the last call's values would otherwise show through.
void Device::SetCustomUniforms(const Program& program, const Batch& batch, const Batch::State& state) {
  const auto given = std::span(batch.Uniforms()).subspan(state.firstUniform, state.uniformCount);
  int unit = kFirstCustomUnit;
  for (const UniformSlot& slot : program.custom) {
    Batch::Uniform uniform{nullptr, Vec4(0), nullptr};
    const auto found = std::ranges::find_if(given, [&](const auto& each) { return slot.name == each.name; });
    if (found != given.end()) {
      uniform = *found;
    } else if (const PropertyBlock::Entry* global = ShaderGlobals::Values().Find(slot.name)) {
      uniform = {nullptr, global->value, global->texture.get()};
    }
    // The components lie one after another from x, so a slot of two floats takes x and y and
    // ignores the rest.
    const float* value = &uniform.value.x;
    switch (slot.type) {
      case GL_FLOAT: glUniform1fv(slot.location, 1, value); break;
      case GL_FLOAT_VEC2: glUniform2fv(slot.location, 1, value); break;
      case GL_FLOAT_VEC3: glUniform3fv(slot.location, 1, value); break;
      case GL_FLOAT_VEC4: glUniform4fv(slot.location, 1, value); break;
      case GL_INT:
      case GL_BOOL: glUniform1i(slot.location, RoundToInt(*value)); break;
      case GL_SAMPLER_2D:
        Bind(uniform.texture ? *uniform.texture : Texture::White(), unit);
        // Samplers take units 2, 3 and so on in the order of the slots, which keeps them off the
        // main picture and the light picture that PaintBatch bound once for all its calls.
        glUniform1i(slot.location, unit++);
        break;
      default: break;
    }
  }
}

// Makes the GL texture, uploads everything and leaves it bound to the active unit, which Bind
// relies on. Pixels decoded from a package are let go afterwards, so another device has to decode
// them again.
void Device::Allocate(const Texture& texture) const {
  texture.deviceId = id;
  // Names left from an earlier device or from Free mean nothing now. Zero makes FramebufferOf and
  // GiveStencil create new ones, and since all rows are uploaded here, none is left dirty.
  texture.framebuffer = texture.stencil = 0;
  texture.dirtyFrom = texture.dirtyTo = 0;
  glGenTextures(1, &texture.handle);
  glBindTexture(GL_TEXTURE_2D, texture.handle);

  const bool packaged = !texture.pngPath.empty();
  std::vector<uint8_t> decoded;
  if (packaged) {
    decoded = ReadPackagedPixels(texture.pngPath, texture.width, texture.height, texture.readAhead);
  }
  const std::vector<uint8_t>& pixels = packaged ? decoded : texture.pixels;
  const bool rgba = texture.format == TextureFormat::Rgba;
  // A texture without pixels, such as one to be drawn into, gets storage with undefined content,
  // so it needs a clear or a full painting first.
  glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, texture.width, texture.height, 0,
               rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels.empty() ? nullptr : pixels.data());

  const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // With the shader's bias of -0.45, the nearest level becomes 1 once the base-two logarithm of
  // the shrinking passes 0.95, at about 1.93 texels to a pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, packaged ? GL_LINEAR_MIPMAP_NEAREST : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (packaged) {
    // Without this limit GL would expect levels all the way down to one pixel, and would treat the
    // texture as incomplete and not sample it properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kSmallestMipLevel);
    // `pixels` refers to `decoded` here, so this move must stay after the upload of level 0.
    UploadMipLevels(std::move(decoded), texture.width, texture.height);
  }
}

void Device::Bind(const Texture& texture, int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (texture.deviceId != id) return Allocate(texture);
  glBindTexture(GL_TEXTURE_2D, texture.handle);
  // The changed rows run from dirtyFrom up to but not including dirtyTo, so equal ends mean that
  // nothing changed.
  if (texture.dirtyFrom == texture.dirtyTo) return;
  const bool rgba = texture.format == TextureFormat::Rgba;
  // From row 3 of a picture 10 wide with 4 bytes a pixel, the upload starts at byte 3 * 10 * 4 =
  // 120.
  const size_t firstByte = static_cast<size_t>(texture.dirtyFrom) * texture.width * texture.BytesPerPixel();
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.dirtyFrom, texture.width, texture.dirtyTo - texture.dirtyFrom,
                  rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, texture.pixels.data() + firstByte);
  texture.dirtyFrom = texture.dirtyTo = 0;
}

// Binding serves here to create the texture, which must exist before it can be attached. A newly
// made framebuffer stays bound on return, so callers bind the one they want afterwards.
uint32_t Device::FramebufferOf(const RenderTexture& texture) const {
  if (texture.deviceId != id) Bind(texture, kMainUnit);
  if (texture.framebuffer != 0) return texture.framebuffer;
  glGenFramebuffers(1, &texture.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.handle, 0);
  return texture.framebuffer;
}

// Only a picture that a mask is drawn into gets a stencil: most are never masked (the tiles' pictures, the
// light's, the world's), and on the processor each would cost its own memory.
void Device::GiveStencil() const {
  // Relies on PaintTarget having bound the target's framebuffer, since the stencil is attached to
  // whatever is bound. The screen is left out, as its buffers are not the device's to make.
  if (targetTexture == nullptr || targetTexture->stencil != 0) return;
  glGenRenderbuffers(1, &targetTexture->stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, targetTexture->stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, targetTexture->width, targetTexture->height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            targetTexture->stencil);
}

void Device::Free(const Texture& texture) const {
  // The names belong to another context or to none, and deleting them here could hit a stranger's
  // objects with the same numbers.
  if (texture.deviceId != id) return;
  glDeleteTextures(1, &texture.handle);
  glDeleteFramebuffers(1, &texture.framebuffer);
  glDeleteRenderbuffers(1, &texture.stencil);
  // The next Bind sees a foreign id and allocates again, so a freed texture can still be drawn.
  texture.deviceId = 0;
  texture.contentStamp = Texture::NewStamp();  // its pixels are gone
  // Otherwise GiveStencil could attach a new stencil to a texture that no longer exists.
  if (&texture == targetTexture) targetTexture = nullptr;
}

void Device::PaintTarget(const RenderTexture* texture) {
  // This may bind a new framebuffer of its own, so it comes before the binding below. The size
  // kept here also serves the light mapping, Misses, copies and ReadTarget.
  targetFramebuffer = texture ? FramebufferOf(*texture) : screenFramebuffer;
  targetTexture = texture;
  targetSize = texture ? Vec2i(texture->Width(), texture->Height()) : Graphics::ScreenSize();
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  glViewport(0, 0, targetSize.x, targetSize.y);
}

void Device::PaintClear(Color color, Area within) {
  // Half-transparent red is stored as (0.5, 0, 0, 0.5), like all other colours in a target.
  glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
  // glClear keeps to the scissor, which is what limits the clearing to an area; it is lifted again
  // so that later clears are not cut.
  ApplyScissor(within);
  glClear(GL_COLOR_BUFFER_BIT);
  ApplyScissor(kWhole);
}

void Device::ClearStencil() const {
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// An area holds x, y, width and height, and a negative width means no limit. With both a clip of
// (10, 10, 50, 50) and a painted area of (40, 0, 100, 30), the corners are (40, 10) and (60, 30),
// which leaves (40, 10, 20, 20).
void Device::ApplyState(const Batch::State& state) const {
  ApplyBlend(state.blend);
  ApplyStencil(state.stencil, state.mask);
  Area clip = state.clip;
  if (clip.z < 0) {
    clip = paintedWithin;
  } else if (paintedWithin.z >= 0) {
    const glm::ivec2 min = glm::max(glm::ivec2(clip), glm::ivec2(paintedWithin));
    const glm::ivec2 max = glm::min(glm::ivec2(clip) + glm::ivec2(clip.z, clip.w),
                                    glm::ivec2(paintedWithin) + glm::ivec2(paintedWithin.z, paintedWithin.w));
    // Areas that do not meet must end up with size 0, which paints nothing; a negative width would
    // make ApplyScissor lift the limit altogether.
    clip = {min, glm::max(max - min, glm::ivec2(0))};
  }
  ApplyScissor(clip);
}

void Device::ApplyScissor(Area clip) const {
  if (clip.z < 0) return glDisable(GL_SCISSOR_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(clip.x, clip.y, clip.z, clip.w);
}

// Whether none of the call's triangles reaches into the area of the target, which a batch that is painted
// again within a few small areas asks of each of its calls.
bool Device::Misses(const Batch& batch, const Batch::Call& call, const Mat4& viewProjection,
                    Area area) const {
  // Only the box around all the corners is compared, so a call may be drawn although no triangle
  // reaches the area, but one that does is not left out. A call without indices keeps the reversed
  // extremes and counts as a miss.
  Vec2 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  for (int i = call.firstIndex; i < call.firstIndex + call.indexCount; ++i) {
    const Vec4 at = viewProjection * Vec4(batch.Vertices()[batch.Indices()[i]].position, 1);
    // A corner at or behind the eye has no usable place on the target, so the call is drawn to be
    // sure. Written this way, the test also catches a w that is not a number.
    if (!(at.w > 0)) return false;
    // The division gives -1 to 1 across the target: 0.5 on a target 800 wide becomes 0.75 * 800 =
    // pixel 600.
    const Vec2 pixel = (Vec2(at) / at.w * 0.5f + 0.5f) * Vec2(targetSize);
    min = glm::min(min, pixel);
    max = glm::max(max, pixel);
  }
  return max.x < area.x || max.y < area.y || min.x > area.x + area.z || min.y > area.y + area.w;
}

void Device::PaintBatch(const Batch& batch, const Mat4& viewProjection, const Texture* lightPicture,
                        Area within) {
  const std::vector<Batch::Call>& calls = batch.Calls();
  if (calls.empty()) return;
  paintedWithin = within;
  const auto vertices = std::as_bytes(std::span(batch.Vertices()));
  const auto indices = std::as_bytes(std::span(batch.Indices()));
  glBufferData(GL_ARRAY_BUFFER, vertices.size(), vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size(), indices.data(), GL_STREAM_DRAW);
  if (std::ranges::any_of(calls,
                          [](const auto& call) { return call.state.stencil != Batch::Stencil::Off; })) {
    GiveStencil();
    // Mask numbers hold within one batch only, as each batch that uses them starts from zeros.
    // This has to run after GiveStencil, or a new buffer would be used with undefined content.
    ClearStencil();
  }
  if (lightPicture) Bind(*lightPicture, kLightUnit);
  const float lightScale = Lighting::kRange * ShaderGlobals::Values().GetFloat("_GlobalLightScale", 1);

  uint32_t programInUse = 0;
  for (const Batch::Call& call : calls) {
    if (within.z >= 0 && Misses(batch, call, viewProjection, within)) continue;
    // A lit call without a light picture takes the unlit program. Linking may append to the list
    // of programs, so the reference is used for this call alone.
    const Program& program = ProgramFor(call.state.shader, call.state.lit && lightPicture);
    // Starting from 0 makes the first call set these uniforms even if its program was used last by
    // another batch, whose matrix and target size it would still hold. After that they are set
    // again only when the program changes.
    if (std::exchange(programInUse, program.handle) != program.handle) {
      glUseProgram(program.handle);
      glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3f(program.lightMapping, 1.0f / targetSize.x, 1.0f / targetSize.y, lightScale);
      glUniform1f(program.time, Clock::Time());
    }
    SetCustomUniforms(program, batch, call.state);
    Bind(*call.state.texture, kMainUnit);
    ApplyState(call.state);
    // With an index buffer bound, the last argument is an offset in bytes: first index 6 starts at
    // byte 24.
    glDrawElements(GL_TRIANGLES, call.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(call.firstIndex * sizeof(uint32_t)));
    ++statistics.drawCalls;
    statistics.triangles += call.indexCount / 3;
  }
  // The limit must go before ApplyState, which would clip to it again. Resetting matters because
  // glClear heeds the scissor and the colour mask that the last call left.
  paintedWithin = kWhole;
  ApplyState({});
}

void Device::PaintCopy(const RenderTexture& destination) {
  // Fetched before the two bindings below, since making a framebuffer binds it for both reading
  // and drawing. A destination of another size gets the picture stretched with smoothing.
  const uint32_t destinationFramebuffer = FramebufferOf(destination);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destinationFramebuffer);
  glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, destination.Width(), destination.Height(),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
}

// Outside a frame, what is drawn into a texture changes it behind the frames' backs.
void Device::SetTarget(const RenderTexture* texture) {
  if (recording) return frames[frameIndex].passes.push_back({.kind = Pass::Kind::Target, .texture = texture});
  // The new stamp makes frames that show this texture differ from earlier ones, and `repaint` has
  // the next EndFrame paint even if its passes match the last frame's.
  if (texture) texture->contentStamp = Texture::NewStamp();
  repaint = true;
  PaintTarget(texture);
}

void Device::Clear(Color color, Area within) {
  if (recording) {
    return frames[frameIndex].passes.push_back({.kind = Pass::Kind::Clear, .color = color, .within = within});
  }
  PaintClear(color, within);
}

void Device::Submit(const Batch& batch, const Mat4& viewProjection, const Texture* lightPicture,
                    Area within) {
  if (!recording) return PaintBatch(batch, viewProjection, lightPicture, within);
  if (batch.Calls().empty()) return;
  Frame& frame = frames[frameIndex];
  if (frame.batchCount == frame.batches.size()) frame.batches.emplace_back();
  // The batch is copied, so the caller may refill its own at once, and slots from earlier frames
  // are used again. Textures are held by pointer and must live until EndFrame has run.
  frame.batches[frame.batchCount++] = batch;
  frame.passes.push_back({.kind = Pass::Kind::Batch,
                          .viewProjection = viewProjection,
                          .lightPicture = lightPicture,
                          .within = within});
}

// A time location below 0 means that the linked program does not read _Time. Asking may link the
// shader, so new ones can be compiled in EndFrame before anything is painted.
bool Device::ReadsTheClock(const Batch::State& state, bool lit) {
  return ProgramFor(state.shader, state.lit && lit).time >= 0;
}

void Device::CopyTargetTo(const RenderTexture& destination) {
  if (recording)
    return frames[frameIndex].passes.push_back({.kind = Pass::Kind::Copy, .texture = &destination});
  PaintCopy(destination);
}

void Device::BeginFrame() {
  Frame& frame = frames[frameIndex];
  frame.passes.clear();
  // The batches stay in their list and only the count goes back, so whatever lies beyond
  // batchCount is left over from earlier frames and must not be read.
  frame.batchCount = 0;
  recording = true;
}

// Notes what a frame's look depends on besides its passes. Each texture goes in with its content
// stamp, so a picture redrawn under the same pointer still makes two frames differ.
void Device::NoteTexturesOf(Frame& frame) {
  frame.textures.clear();
  frame.timed = false;
  const auto note = [&](const Texture* texture) {
    if (texture) frame.textures.emplace_back(texture, texture->contentStamp);
  };
  // Batches are stored apart from the passes, in the same order, so the nth pass of kind Batch
  // belongs to the nth batch. EndFrame counts the same way.
  size_t next = 0;
  for (const Pass& pass : frame.passes) {
    if (pass.kind != Pass::Kind::Batch) continue;
    const Batch& batch = frame.batches[next++];
    note(pass.lightPicture);
    for (const Batch::Call& call : batch.Calls()) {
      note(call.state.texture);
      frame.timed = frame.timed || ReadsTheClock(call.state, pass.lightPicture != nullptr);
    }
    for (const Batch::Uniform& uniform : batch.Uniforms()) note(uniform.texture);
  }
  for (const PropertyBlock::Entry& global : ShaderGlobals::Values().Entries()) note(global.texture.get());
  frame.globals = ShaderGlobals::Values().Entries();
  frame.screenSize = Graphics::ScreenSize();
  frame.lightScale = ShaderGlobals::Values().GetFloat("_GlobalLightScale", 1);
}

bool Device::SameFrames(const Frame& a, const Frame& b) {
  const auto sameGlobal = [](const PropertyBlock::Entry& x, const PropertyBlock::Entry& y) {
    return x.name == y.name && x.value == y.value && x.texture == y.texture;
  };
  // A frame that reads the clock is never the same as another, since its picture changes with time
  // alone. The cheap comparisons come first, and equal passes mean equally many batches, so the
  // loop below can use the count of either frame.
  if (a.timed || b.timed || a.screenSize != b.screenSize || a.lightScale != b.lightScale ||
      a.passes != b.passes || a.textures != b.textures ||
      !std::ranges::equal(a.globals, b.globals, sameGlobal))
    return false;
  for (size_t i = 0; i < a.batchCount; ++i) {
    if (!a.batches[i].DrawsTheSameAs(b.batches[i])) return false;
  }
  return true;
}

bool Device::EndFrame(bool force) {
  recording = false;
  Frame& frame = frames[frameIndex];
  NoteTexturesOf(frame);
  // The other of the two frames is the one recorded before this, whose picture still stands if
  // nothing differs.
  const bool paint = force || std::exchange(repaint, false) || !SameFrames(frame, frames[1 - frameIndex]);
  if (paint) {
    // Counted from zero only when something is painted, so after a skipped frame the numbers are
    // still those of the last painted one.
    statistics = {};
    size_t next = 0;
    for (const Pass& pass : frame.passes) {
      switch (pass.kind) {
        case Pass::Kind::Target: PaintTarget(pass.texture); break;
        case Pass::Kind::Clear: PaintClear(pass.color, pass.within); break;
        case Pass::Kind::Batch:
          PaintBatch(frame.batches[next++], pass.viewProjection, pass.lightPicture, pass.within);
          break;
        case Pass::Kind::Copy: PaintCopy(*pass.texture); break;
      }
    }
  }
  // The roles change even when nothing was painted, so the next frame is compared with this one
  // and overwrites the older. The result tells the caller whether the picture was painted anew.
  frameIndex = 1 - frameIndex;
  return paint;
}

Bitmap Device::ReadTarget() const {
  Bitmap bitmap = Bitmap::Blank(targetSize.x, targetSize.y);
  // Reads the framebuffer bound now, with the bottom row first, as GL counts rows upwards. Colours
  // come back as they stand in the target, still multiplied by alpha.
  glReadPixels(0, 0, targetSize.x, targetSize.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.rgba.data());
  return bitmap;
}

}  // namespace engine
