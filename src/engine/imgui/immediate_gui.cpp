/*
 * Runs Dear ImGui inside the engine: one overlay object owns the context, feeds it the engine's
 * devices, calls the registered windows' draw functions in the UI event stage and later turns the
 * finished draw lists into batch triangles. Controls come in two sorts, those that ImGui lays out
 * in a flow and those placed by a rectangle, which share one record of tint, enabled state and
 * control names. ImGui counts y downwards from the top while the engine's screen counts it
 * upwards, so positions are flipped where the two meet. The context is made late, by the first
 * window added or by a call that needs it before then, and the controls belong inside a window's
 * draw function.
 */
#include "engine/imgui/immediate_gui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <map>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/reflect/type_info.h"
#include "engine/render/batch.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/text/typeface.h"

namespace engine {
namespace {

// The signs that the developer tools draw besides letters, and the family that has the Chinese labels.
constexpr std::u32string_view kSigns = U"∞？▼▶✔◯╳﹀√→←↑↓✍";
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr const char* kFamily = "Noto Sans CJK SC";
// Used for the main font and for the signs merged into it, so that both stand at one size in a
// line.
constexpr float kFontPixels = 18;

// The name is the key by which a window is replaced, found and removed; the draw function runs
// once in each frame.
struct Window {
  std::string name;
  ImmediateGui::Draw draw;
};

// Changes the type only. Where a point passes between the two directions of y, the caller flips
// it.
ImVec2 ToIm(Vec2 v) { return {v.x, v.y}; }

class GuiState final : public Overlay {
 public:
  // On the first window: its fonts take a fifth of a second to lay out, which no start should wait for.
  void EnsureStarted() {
    // The context doubles as the mark of having started, so callers may ask at every call.
    if (context) return;
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a settings file ImGui remembers no window places between runs, so the placement
    // given to Begin counts anew in each run.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Promises that the drawing adds a command's vertex offset to its indices, as DrawOverlay
    // does. With 16-bit indices, ImGui can then put more than 65536 vertices in one list.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    MapKeys(io);
    LoadFonts(io);
    ImGui::StyleColorsDark();
    // The tools' windows lie over a moving game: nothing of it should show through their text.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1;
    // Comes last, so the overlay is registered only when the context and its font texture are
    // ready.
    Graphics::AddOverlay(*this);
  }

  void Stop() {
    if (!context) return;
    Graphics::RemoveOverlay(*this);
    // Gives back what the last frame captured; no later frame would do it.
    InputCapture::Set(false, false);
    windows.clear();
    fontTexture.reset();
    if (context) ImGui::DestroyContext(context);
    context = nullptr;
  }

  // One whole ImGui frame: input in, windows drawn, draw data and capture out. The triangles go to
  // the batch later, in DrawOverlay.
  void Frame(float deltaTime) {
    // Clearing first covers the early return too: once the last window is gone, nothing stays
    // captured and no old picture is drawn.
    InputCapture::Set(false, false);
    hasDrawData = false;
    if (!context || windows.empty()) return;
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const Vec2i screen = Graphics::ScreenSize();
    io.DisplaySize = screen.x > 0 ? ImVec2(float(screen.x), float(screen.y)) : ImVec2(1280, 720);
    // ImGui asserts that the time step is above 0, so a frame without elapsed time counts as a
    // sixtieth of a second.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.f / 60;
    // Needs the display size set just before, to flip the mouse, and must precede NewFrame, which
    // reads the input.
    FeedInput(io);
    ImGui::NewFrame();
    // A window may add or remove windows.
    for (const Window& window : std::vector(windows)) {
      // A window that throws a standard exception is logged by name, and the loop goes on to the
      // next one.
      try {
        window.draw();
      } catch (const std::exception& error) {
        LogError("The window {} failed: {}", window.name, error.what());
      }
    }
    // Closes the frame and makes the draw data, which ImGui keeps until the next NewFrame.
    ImGui::Render();
    hasDrawData = true;
    InputCapture::Set(io.WantCaptureKeyboard || io.WantTextInput, io.WantCaptureMouse);
    // The system sends typed characters only while a text field asks for them.
    if (io.WantTextInput != typing) {
      // Remembers what was last asked for, so text input is begun and ended only on a change and
      // not at every frame.
      typing = io.WantTextInput;
      typing ? TextInput::Begin() : TextInput::End();
    }
  }

  // Copies ImGui's triangles into the batch, command by command, with y turned upwards. At a
  // display height of 720 a vertex at y 20 lands at 700.
  void DrawOverlay(Batch& batch) override {
    if (!hasDrawData || !context) return;
    ImGui::SetCurrentContext(context);
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid) return;
    const float height = data->DisplaySize.y;
    // The vertices are in display pixels already, so a transform left by earlier drawing must not
    // move them.
    batch.ResetTransform();
    batch.SetMaterial(nullptr);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (int list = 0; list < data->CmdListsCount; ++list) {
      const ImDrawList& commands = *data->CmdLists[list];
      vertices.resize(static_cast<size_t>(commands.VtxBuffer.Size));
      for (int i = 0; i < commands.VtxBuffer.Size; ++i) {
        const ImDrawVert& from = commands.VtxBuffer[i];
        const ImVec4 colour = ImGui::ColorConvertU32ToFloat4(from.col);
        // The texture's rows were stored from the bottom in LoadFonts, so v is flipped along with
        // y.
        vertices[static_cast<size_t>(i)] = {.position = {from.pos.x, height - from.pos.y, 0},
                                            .uv = {from.uv.x, 1 - from.uv.y},
                                            .color = {colour.x, colour.y, colour.z, colour.w}};
      }
      for (const ImDrawCmd& command : commands.CmdBuffer) {
        // Callbacks are not run here. A command without elements would leave `first` above `last`
        // and give no valid range below.
        if (command.UserCallback || command.ElemCount == 0) continue;
        const ImVec4 clip = command.ClipRect;
        // ImGui gives the left, top, right and bottom edges, the batch takes a corner and a size.
        // At height 720 the clip (10, 20, 110, 70) becomes x 10, y 650, width 100, height 50.
        batch.SetClip(Rect{clip.x, height - clip.w, clip.z - clip.x, clip.w - clip.y});
        // Only the vertices this command uses go into the batch, not the whole list's for every command.
        indices.resize(command.ElemCount);
        // Starts from an empty range, so the first index read sets both ends.
        size_t first = vertices.size(), last = 0;
        for (unsigned i = 0; i < command.ElemCount; ++i) {
          // Entries of the index buffer count from the command's own vertex offset; the sum is the
          // place in the whole list.
          const size_t index = command.VtxOffset + commands.IdxBuffer[int(command.IdxOffset + i)];
          first = std::min(first, index);
          last = std::max(last, index);
          indices[i] = static_cast<int>(index);
        }
        // A command that points past the list's vertices is dropped before the span is cut from
        // them.
        if (last >= vertices.size()) continue;
        // The batch gets only the cut-out vertices, so indices count from its start: 100 to 103
        // become 0 to 3, with a span of 4 vertices.
        for (int& index : indices) index -= static_cast<int>(first);
        // The id is the pointer that LoadFonts gave to SetTexID, carried through ImGui unchanged.
        const auto* texture = static_cast<const Texture*>(command.TextureId);
        batch.AddTriangles(texture, std::span(vertices).subspan(first, last - first + 1), indices);
      }
    }
    // Lifts the last command's clip, which would otherwise cut whatever the batch draws next.
    batch.SetClip(std::nullopt);
  }
  int OverlayOrder() const override { return Overlay::kToolWindowOrder; }

  // In the order of adding, with no name twice, since AddWindow removes the old one first.
  std::vector<Window> windows;
  ImGuiContext* context = nullptr;
  // True from the end of a rendered frame to the start of the next; DrawOverlay draws nothing
  // otherwise.
  bool hasDrawData = false;
  bool typing = false;

 private:
  // ImGui looks a key up by an index into KeysDown. That index is the key's position in
  // `mappedKeys`, which FeedInput walks in the same order: starting from an empty list, Tab gets 0
  // and LeftArrow 1.
  static void MapKeys(ImGuiIO& io) {
    // The keys ImGui uses to move about and edit text; the letters serve select all, copy, paste,
    // cut, redo and undo with Ctrl.
    const std::pair<ImGuiKey, KeyCode> keys[] = {
        {ImGuiKey_Tab, KeyCode::Tab},
        {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
        {ImGuiKey_RightArrow, KeyCode::RightArrow},
        {ImGuiKey_UpArrow, KeyCode::UpArrow},
        {ImGuiKey_DownArrow, KeyCode::DownArrow},
        {ImGuiKey_PageUp, KeyCode::PageUp},
        {ImGuiKey_PageDown, KeyCode::PageDown},
        {ImGuiKey_Home, KeyCode::Home},
        {ImGuiKey_End, KeyCode::End},
        {ImGuiKey_Insert, KeyCode::Insert},
        {ImGuiKey_Delete, KeyCode::Delete},
        {ImGuiKey_Backspace, KeyCode::Backspace},
        {ImGuiKey_Space, KeyCode::Space},
        {ImGuiKey_Enter, KeyCode::Return},
        {ImGuiKey_Escape, KeyCode::Escape},
        {ImGuiKey_KeyPadEnter, KeyCode::KeypadEnter},
        {ImGuiKey_A, KeyCode::A},
        {ImGuiKey_C, KeyCode::C},
        {ImGuiKey_V, KeyCode::V},
        {ImGuiKey_X, KeyCode::X},
        {ImGuiKey_Y, KeyCode::Y},
        {ImGuiKey_Z, KeyCode::Z},
    };
    for (const auto& [gui, key] : keys) {
      io.KeyMap[gui] = static_cast<int>(mappedKeys.size());
      mappedKeys.push_back(key);
    }
  }

  static void FeedInput(ImGuiIO& io) {
    // A key pressed and let go within one frame is no longer held when this runs, so having gone
    // down counts as well.
    for (size_t i = 0; i < mappedKeys.size(); ++i)
      io.KeysDown[i] = Keyboard::IsHeld(mappedKeys[i]) || Keyboard::WentDownOrRepeated(mappedKeys[i]);
    // ImGui has one flag for each modifier, so either side of the keyboard sets it.
    io.KeyCtrl = Keyboard::IsHeld(KeyCode::LeftControl) || Keyboard::IsHeld(KeyCode::RightControl);
    io.KeyShift = Keyboard::IsHeld(KeyCode::LeftShift) || Keyboard::IsHeld(KeyCode::RightShift);
    io.KeyAlt = Keyboard::IsHeld(KeyCode::LeftAlt) || Keyboard::IsHeld(KeyCode::RightAlt);
    const Vec2 mouse = Mouse::Position();
    io.MousePos = ImVec2(mouse.x, io.DisplaySize.y - mouse.y);
    // Short clicks are caught as short key presses are: a button that went down in this frame
    // counts even if it is up again.
    for (int button = 0; button < 3; ++button)
      io.MouseDown[button] = Mouse::IsHeld(button) || Mouse::WentDown(button);
    io.MouseWheel = Mouse::Wheel().y;
    io.MouseWheelH = Mouse::Wheel().x;
    if (!TextInput::Typed().empty()) io.AddInputCharactersUTF8(TextInput::Typed().c_str());
  }

  static void AddText(ImFontGlyphRangesBuilder& ranges, std::string_view text) {
    // An empty view may hold a null pointer, and ImGui would take a null end to mean text that
    // runs to a terminating zero.
    if (!text.empty()) ranges.AddText(text.data(), text.data() + text.size());
  }

  // Gathers the characters wanted, loads the main font, merges in the signs it lacks, then builds
  // the atlas and uploads it. Glyphs must be asked for before the atlas is built, since only those
  // asked for are drawn into it.
  void LoadFonts(ImGuiIO& io) {
    ImFontGlyphRangesBuilder ranges;
    ranges.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    for (const char32_t sign : kSigns) ranges.AddChar(static_cast<ImWchar>(sign));
    // The labels of the described types are what the tools show most, common characters or not.
    for (const TypeInfo* type : TypeInfo::All()) {
      for (const FieldInfo& field : type->fields) AddText(ranges, field.label);
      for (const FunctionInfo& function : type->functions) AddText(ranges, function.label);
    }
    // ImGui keeps a pointer to the ranges and reads them when the atlas is built, so they live in
    // a member and not in this function.
    ranges.BuildRanges(&glyphRanges);
    bool loaded = false;
    if (const Typeface* face = Typeface::Find(kFamily, false)) {
      ImFontConfig config;
      // A font file may hold several faces; this picks the one that Typeface found.
      config.FontNo = face->faceIndex;
      loaded = io.Fonts->AddFontFromFileTTF(face->file.c_str(), kFontPixels, &config, glyphRanges.Data);
    }
    // Some font must be there in either case: the merging below adds to it, and the emoji selector
    // is put into the first one.
    if (!loaded) {
      LogWarning("The developer tools found no font of {}", kFamily);
      io.Fonts->AddFontDefault();
    }
    // Signs that the main font lacks come from whichever font has them.
    for (const char32_t sign : kSigns) {
      const Typeface* main = Typeface::Find(kFamily, false);
      // A sign that the main font has was already loaded with the ranges above.
      if (main && main->Has(sign)) continue;
      const Typeface* other = Typeface::Find(kFamily, false, sign);
      // The search may come back with a font that lacks the sign too, so it is asked again before
      // anything is merged.
      if (!other || !other->Has(sign)) continue;
      // A range of one character, ended by 0. ImGui keeps the pointer, and a deque does not move
      // its elements when it grows at the end, as a vector would.
      signRanges.push_back({static_cast<ImWchar>(sign), static_cast<ImWchar>(sign), 0});
      ImFontConfig config;
      // Adds the glyph to the font loaded before instead of making a second font that the text
      // would have to switch to.
      config.MergeMode = true;
      config.FontNo = other->faceIndex;
      io.Fonts->AddFontFromFileTTF(other->file.c_str(), kFontPixels, &config, signRanges.back().data());
    }
    // A sign may carry a selector of its emoji form, which has no picture of its own: it takes no room.
    io.Fonts->AddCustomRectFontGlyph(io.Fonts->Fonts[0], static_cast<ImWchar>(kEmojiSelector), 1, 1, 0);
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    // Builds the atlas, so the fonts and the custom glyph have to be registered by now.
    io.Fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
    // Rows from the bottom, white already multiplied by its alpha.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Row 0 of the texture takes the atlas's last row. The one alpha value fills all four
        // channels, which is white multiplied by alpha.
        const uint8_t a = alpha[static_cast<size_t>(height - 1 - y) * width + x];
        std::fill_n(rgba.begin() + (static_cast<ptrdiff_t>(y) * width + x) * 4, 4, a);
      }
    }
    fontTexture = std::make_unique<Texture>(width, height);
    fontTexture->name = "Developer tools font";
    fontTexture->Write(0, 0, width, height, rgba);
    // ImGui holds only the raw pointer, so `fontTexture` must outlive the drawing; Stop takes the
    // overlay away before freeing it.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture.get()));
    // Frees ImGui's own copy of the pixels, which the texture now has.
    io.Fonts->ClearTexData();
  }

  // A key's position here is its index in KeysDown, so the order must not change once MapKeys has
  // run.
  static inline std::vector<KeyCode> mappedKeys;
  ImVector<ImWchar> glyphRanges;
  std::deque<std::array<ImWchar, 3>> signRanges;
  std::unique_ptr<Texture> fontTexture;
};

// Cheap to construct with the program: context and fonts wait for EnsureStarted.
GuiState state;

// Starts with its first window, draws in the event stage, before the game's frame hooks read their input.
class ImmediateGuiSystem final : public System {
 public:
  void Start() override {}
  void Run(Stage stage) override {
    // Unscaled time keeps the tools' own timing apart from any scaling of the game's clock.
    if (stage == Stage::UiEvents) state.Frame(Clock::UnscaledDeltaTime());
  }
  void Stop() override { state.Stop(); }
};

ENGINE_SYSTEM(ImmediateGuiSystem, 35);

bool Changed(bool changed) { return changed; }

}  // namespace

// Adding under a name in use replaces that window and moves it to the end of the drawing order.
void ImmediateGui::AddWindow(std::string name, Draw draw) {
  state.EnsureStarted();
  RemoveWindow(name);
  state.windows.push_back({std::move(name), std::move(draw)});
}
void ImmediateGui::RemoveWindow(std::string_view name) {
  std::erase_if(state.windows, [&](const Window& window) { return window.name == name; });
  // Releases the keyboard and mouse at once rather than at the next frame.
  if (state.windows.empty()) InputCapture::Set(false, false);
}
bool ImmediateGui::HasWindow(std::string_view name) {
  return std::ranges::any_of(state.windows, [&](const Window& window) { return window.name == name; });
}
void ImmediateGui::RunFrame(float deltaTime) { state.Frame(deltaTime); }
void ImmediateGui::DrawInto(Batch& batch) { state.DrawOverlay(batch); }
bool ImmediateGui::HasKeyboard() { return InputCapture::Keyboard(); }
bool ImmediateGui::HasPointer() { return InputCapture::Pointer(); }

// The placement holds only for a window's first showing; afterwards the user's moving and resizing
// stand. The result is false for a collapsed window, but End must follow in either case.
bool ImmediateGui::Begin(std::string_view title, Rect placement, bool* open, bool takesInput) {
  ImGui::SetNextWindowPos(ToIm(placement.Min()), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ToIm(placement.Size()), ImGuiCond_FirstUseEver);
  // Rows can grow wider than the window (a filter being edited gives every member a switch), so the window
  // scrolls sideways as well and the buttons at the end of a row stay reachable.
  return ImGui::Begin(std::string(title).c_str(), open,
                      ImGuiWindowFlags_HorizontalScrollbar | (takesInput ? 0 : ImGuiWindowFlags_NoInputs));
}
void ImmediateGui::End() {
  // A layout that switched the GUI off and was abandoned leaves it on for the next window.
  SetEnabled(true);
  // The tint is shared by the windows, so one left behind would colour the next window too.
  SetBackgroundColor(Color{1, 1, 1, 1});
  ImGui::End();
}

void ImmediateGui::Label(std::string_view text) {
  // Drawn as it stands, so a percent sign in the text is no format, and the explicit end allows
  // for views without a terminating zero.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}
void ImmediateGui::BoldLabel(std::string_view text) {
  // A warm yellow sets the label apart, as there is no bold font to switch to.
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.85f, 0.5f, 1));
  Label(text);
  ImGui::PopStyleColor();
}
bool ImmediateGui::Button(std::string_view text, Vec2 size, std::optional<Color> background) {
  // Tints the resting state only; hovered and pressed keep the style's colours.
  if (background)
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(background->r, background->g, background->b, 0.6f));
  const bool pressed = ImGui::Button(std::string(text).c_str(), ToIm(size));
  if (background) ImGui::PopStyleColor();
  return pressed;
}
bool ImmediateGui::Toggle(std::string_view text, bool& value) {
  return Changed(ImGui::Checkbox(std::string(text).c_str(), &value));
}
// The typed number is taken over with Enter, not while it is half written. Steps of 0 leave out
// the plus and minus buttons.
bool ImmediateGui::IntField(std::string_view label, int& value) {
  return ImGui::InputInt(std::string(label).c_str(), &value, 0, 0, ImGuiInputTextFlags_EnterReturnsTrue);
}
bool ImmediateGui::FloatField(std::string_view label, float& value) {
  return ImGui::InputFloat(std::string(label).c_str(), &value, 0, 0, "%g",
                           ImGuiInputTextFlags_EnterReturnsTrue);
}
bool ImmediateGui::Slider(std::string_view label, float& value, float min, float max) {
  return ImGui::SliderFloat(std::string(label).c_str(), &value, min, max, "%g");
}
// Here the string follows the typing, unlike in the number fields; the result turns true only with
// Enter.
bool ImmediateGui::TextField(std::string_view label, std::string& value) {
  return ImGui::InputText(std::string(label).c_str(), &value, ImGuiInputTextFlags_EnterReturnsTrue);
}

// An index outside the list shows the empty text, and a pick is always inside it.
bool ImmediateGui::Popup(std::string_view label, int& index, std::span<const std::string> options,
                         std::string_view empty) {
  const bool inside = index >= 0 && index < std::ssize(options);
  const std::string shown = inside ? options[static_cast<size_t>(index)] : std::string(empty);
  bool changed = false;
  const std::string id(label);
  static std::map<ImGuiID, std::string> searches;
  // The id depends on the window and the pushed ids as well as the label, so equal labels in
  // different places keep their own search text. It is taken before the combo opens, whose popup
  // has ids of its own.
  std::string& search = searches[ImGui::GetID(id.c_str())];
  if (ImGui::BeginCombo(id.c_str(), shown.c_str(), ImGuiComboFlags_HeightLarge)) {
    if (ImGui::IsWindowAppearing()) search.clear();
    // Only a list of more than 32 options gets a search field, focused on opening so that typing
    // filters right away.
    if (options.size() > 32) {
      if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
      ImGui::InputTextWithHint("##search", "？", &search);
    }
    for (int i = 0; i < std::ssize(options); ++i) {
      const std::string& option = options[static_cast<size_t>(i)];
      // Matches any part of the option, with upper and lower case told apart.
      if (!search.empty() && option.find(search) == std::string::npos) continue;
      // The index after ## is not shown but keeps equal options apart: two called "None" at 0 and
      // 3 become "None##0" and "None##3". It counts in the full list, whatever the filter hides.
      if (ImGui::Selectable((option + "##" + std::to_string(i)).c_str(), i == index)) {
        index = i;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  return changed;
}

bool ImmediateGui::Foldout(std::string_view text, bool& open) {
  // The caller's flag rules over ImGui's own memory of the node. When a closed node is clicked,
  // `nowOpen` comes back true, differs from `open`, and the change is reported and stored.
  ImGui::SetNextItemOpen(open);
  // With this flag an open node pushes nothing, so callers have no matching pop to make.
  const bool nowOpen = ImGui::TreeNodeEx(std::string(text).c_str(), ImGuiTreeNodeFlags_NoTreePushOnOpen);
  const bool changed = nowOpen != open;
  open = nowOpen;
  return changed;
}

void ImmediateGui::SameLine(float spacing) { ImGui::SameLine(0, spacing); }
void ImmediateGui::Space(float height) { ImGui::Dummy(ImVec2(0, height)); }
void ImmediateGui::Indent() { ImGui::Indent(); }
void ImmediateGui::Unindent() { ImGui::Unindent(); }
void ImmediateGui::BeginDisabled(bool disabled) { ImGui::BeginDisabled(disabled); }
void ImmediateGui::EndDisabled() { ImGui::EndDisabled(); }
void ImmediateGui::PushId(std::string_view id) { ImGui::PushID(id.data(), id.data() + id.size()); }
void ImmediateGui::PopId() { ImGui::PopID(); }
float ImmediateGui::LineHeight() { return ImGui::GetFrameHeight(); }
float ImmediateGui::AvailableWidth() { return ImGui::GetContentRegionAvail().x; }
void ImmediateGui::SetNextWidth(float width) { ImGui::SetNextItemWidth(width); }
void ImmediateGui::FocusNext() { ImGui::SetKeyboardFocusHere(); }
void ImmediateGui::BeginScroll(std::string_view id, Vec2 size) {
  ImGui::BeginChild(std::string(id).c_str(), ToIm(size));
}
void ImmediateGui::EndScroll() { ImGui::EndChild(); }
Vec2 ImmediateGui::GuiToScreen(Vec2 point) {
  state.EnsureStarted();
  // Takes a point in ImGui's display coordinates and only flips y; GuiToDisplay is what adds the
  // window's place and scrolling.
  return {point.x, ImGui::GetIO().DisplaySize.y - point.y};
}

namespace {

// What the rectangle-placed controls share from call to call. Place and Placed bracket one control
// and pass its name through here.
struct PlacedState {
  bool enabled = true;
  Color background{1, 1, 1, 1};
  // Used up by the next control that goes through Place, named or not.
  std::string nextName;
  // Stays until another FocusControl call replaces it; Place acts on it only while that control
  // lacks the keyboard.
  std::string focusName;
  std::string placingName;  // Of the control being drawn.
  std::string activeName;   // The named control that had the keyboard when last drawn.
};
PlacedState placed;

// White leaves the style's colours; any other colour takes their place, darker for the resting state so that
// the text stays readable.
ImVec4 Tinted(ImGuiCol colour) {
  const ImVec4 base = ImGui::GetStyle().Colors[colour];
  const Color& tint = placed.background;
  // White still passes on its alpha, so a control can be faded without being recoloured.
  if (tint.r == 1 && tint.g == 1 && tint.b == 1) return {base.x, base.y, base.z, base.w * tint.a};
  // A pure red tint gives a red of 0.6 at rest, 0.75 when hovered and 0.9 when pressed. The frame
  // colours take 0.6, hovered or not.
  const float shade = colour == ImGuiCol_ButtonActive    ? 0.9f
                      : colour == ImGuiCol_ButtonHovered ? 0.75f
                                                         : 0.6f;
  return {tint.r * shade, tint.g * shade, tint.b * shade, base.w * tint.a};
}

// Controls are known by their place, which stays while the layout does; a name given to the next control
// lets the keyboard be sent to it.
void Place(Rect rect) {
  ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
  // At x 10, y 20 and width 100 the id is 1310 + 158380 + 100 = 159790. Height plays no part, so
  // controls of one kind at the same place and width would share an id.
  ImGui::PushID(static_cast<int>(rect.x * 131 + rect.y * 7919 + rect.width));
  placed.placingName = std::move(placed.nextName);
  // A moved-from string may hold anything, so it is emptied outright lest the name reach a second
  // control.
  placed.nextName.clear();
  // Focusing a field that has the keyboard already would start its editing anew at every frame.
  if (!placed.placingName.empty() && placed.focusName == placed.placingName &&
      placed.activeName != placed.placingName)
    ImGui::SetKeyboardFocusHere();
}
// Must come straight after the control, before another item is made, because ImGui answers for the
// last item only. It also pops the id that Place pushed.
void Placed() {
  if (!placed.placingName.empty()) {
    if (ImGui::IsItemActive()) {
      placed.activeName = placed.placingName;
    } else if (placed.activeName == placed.placingName) {
      // Only the control that held the keyboard clears the record; the others leave it alone.
      placed.activeName.clear();
    }
    placed.placingName.clear();
  }
  ImGui::PopID();
}

void PushTint() {
  ImGui::PushStyleColor(ImGuiCol_Button, Tinted(ImGuiCol_Button));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Tinted(ImGuiCol_ButtonHovered));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, Tinted(ImGuiCol_ButtonActive));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, Tinted(ImGuiCol_FrameBg));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Tinted(ImGuiCol_FrameBgHovered));
}
// The count must equal the number of pushes in PushTint.
void PopTint() { ImGui::PopStyleColor(5); }

// One font: bold is the text drawn twice, a pixel apart.
void Text(ImVec2 at, std::string_view text, bool bold) {
  // Goes straight to the draw list, so it makes no item, takes no clicks and leaves the layout
  // cursor where it was.
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
  list.AddText(at, colour, text.data(), text.data() + text.size());
  if (bold) list.AddText(ImVec2(at.x + 1, at.y), colour, text.data(), text.data() + text.size());
}

ImVec2 Screen(Rect rect) {
  // From content to display coordinates, for the corner only. With the window at y 100 and
  // scrolled by 30, a rectangle at y 50 is drawn at 120.
  const ImVec2 window = ImGui::GetWindowPos();
  return ImVec2(window.x + rect.x - ImGui::GetScrollX(), window.y + rect.y - ImGui::GetScrollY());
}

}  // namespace

Rect ImmediateGui::ContentRect() {
  // The region ImGui gives moves with the scrolling; the layout is placed in content coordinates, which
  // the drawing then shifts by the scrolling once.
  const ImVec2 min = ImGui::GetWindowContentRegionMin(), max = ImGui::GetWindowContentRegionMax();
  // With a padding of 8 and a scroll of 30, ImGui reports a top of -22; adding the scroll gives
  // back 8, the same at any scroll position.
  const ImVec2 scroll(ImGui::GetScrollX(), ImGui::GetScrollY());
  return Rect::FromMinMax({min.x + scroll.x, min.y + scroll.y}, {max.x + scroll.x, max.y + scroll.y});
}

void ImmediateGui::ReserveContent(Rect content) {
  ImGui::SetCursorPos(ImVec2(content.x, content.y + content.height));
  // Boxes and labels drawn straight to the list don't count towards the window's content; this
  // item of no height at the bottom edge makes the scrolling reach that far.
  ImGui::Dummy(ImVec2(content.width, 0));
}

void ImmediateGui::BoxAt(Rect rect, std::string_view text) {
  const ImVec2 at = Screen(rect);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddRectFilled(at, ImVec2(at.x + rect.width, at.y + rect.height),
                     ImGui::GetColorU32(Tinted(ImGuiCol_FrameBg)), 3);
  list.AddRect(at, ImVec2(at.x + rect.width, at.y + rect.height), ImGui::GetColorU32(ImGuiCol_Border), 3);
  if (text.empty()) return;
  ImGui::PushClipRect(at, ImVec2(at.x + rect.width, at.y + rect.height), true);
  const float textHeight = ImGui::GetTextLineHeight();
  // Centred in height: a box 30 high with text 18 high starts it 6 down. In a box lower than the
  // text the offset stays 0, so the top of the text is not cut.
  Text(ImVec2(at.x + 4, at.y + std::max(0.f, (rect.height - textHeight) / 2)), text, false);
  ImGui::PopClipRect();
}

void ImmediateGui::LabelAt(Rect rect, std::string_view text, TextStyle style) {
  const ImVec2 at = Screen(rect);
  // Narrows the clip in force, so long text ends at the rectangle and never shows outside the
  // window.
  ImGui::PushClipRect(at, ImVec2(at.x + rect.width, at.y + rect.height), true);
  const float textHeight = ImGui::GetTextLineHeight();
  Text(ImVec2(at.x + 2, at.y + std::max(0.f, (rect.height - textHeight) / 2)), text, style.bold);
  ImGui::PopClipRect();
}

bool ImmediateGui::ButtonAt(Rect rect, std::string_view text, TextStyle style) {
  Place(rect);
  PushTint();
  // Pushed over the tint, so only the resting background vanishes; hovering and pressing still
  // show. The pops below run in the reverse order.
  if (style.frameless) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
  if (style.middleLeft) ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.03f, 0.5f));
  // A size of 0 would have the button size itself to its text.
  const bool clicked = ImGui::Button((std::string(text) + "##b").c_str(),
                                     ImVec2(std::max(rect.width, 1.f), std::max(rect.height, 1.f)));
  if (style.middleLeft) ImGui::PopStyleVar();
  if (style.frameless) ImGui::PopStyleColor();
  PopTint();
  Placed();
  return clicked;
}

// The caption stays inside the rectangle, after the box.
bool ImmediateGui::ToggleAt(Rect rect, bool value, std::string_view caption) {
  const float box = ImGui::GetFrameHeight();
  // The box is as high as a frame and is centred in the rectangle; the full width is passed on
  // because it is part of the id.
  Place({rect.x + 2, rect.y + std::max(0.f, (rect.height - box) / 2), rect.width, rect.height});
  PushTint();
  ImGui::Checkbox("##t", &value);
  PopTint();
  Placed();
  // In a width of 100 with a box of 24, the caption starts 28 in and gets 72. It is only drawn, so
  // a click on it does not toggle.
  if (!caption.empty() && rect.width > box + 6)
    LabelAt({rect.x + box + 4, rect.y, rect.width - box - 4, rect.height}, caption);
  return value;
}

int ImmediateGui::ToolbarAt(Rect rect, std::span<const std::string> texts) {
  // With no texts, the count minus one would wrap round and the width would be divided by zero.
  if (texts.empty()) return -1;
  // Equal buttons with gaps of 2: four in a width of 310 are (310 - 6) / 4 = 76 wide each.
  const float width =
      (rect.width - 2 * static_cast<float>(texts.size() - 1)) / static_cast<float>(texts.size());
  int clicked = -1;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (ButtonAt({rect.x + static_cast<float>(i) * (width + 2), rect.y, width, rect.height}, texts[i]))
      clicked = static_cast<int>(i);
  }
  // The button clicked in this frame, or -1; which one is chosen is for the caller to keep.
  return clicked;
}

std::string ImmediateGui::TextFieldAt(Rect rect, std::string_view text) {
  Place(rect);
  PushTint();
  std::string edited(text);
  ImGui::SetNextItemWidth(rect.width);
  const float inner = ImGui::GetFontSize();
  // ImGui's fields are as high as their text plus the padding twice, so the padding makes up the
  // rectangle's height: 30 with a font of 18 needs 6.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.f, (rect.height - inner) / 2)));
  ImGui::InputText("##placed", &edited);
  ImGui::PopStyleVar();
  PopTint();
  Placed();
  // Returned in every frame, edited or not; the caller stores it and passes it in again.
  return edited;
}

float ImmediateGui::SliderAt(Rect rect, float value, float min, float max) {
  Place(rect);
  PushTint();
  ImGui::SetNextItemWidth(rect.width);
  const float inner = ImGui::GetFontSize();
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.f, (rect.height - inner) / 2)));
  ImGui::SliderFloat("##placed", &value, min, max, "%g");
  ImGui::PopStyleVar();
  PopTint();
  Placed();
  return value;
}

Vec2 ImmediateGui::BeginScrollView(Rect area, Vec2 scroll, Rect content) {
  ImGui::SetCursorPos(ImVec2(area.x, area.y));
  // The id comes from one fixed address, so only the window and the ids pushed around the call
  // tell two views apart.
  ImGui::BeginChild(ImGui::GetID(static_cast<const void*>(&placed)), ImVec2(area.width, area.height), false,
                    content.width > area.width ? ImGuiWindowFlags_HorizontalScrollbar : 0);
  // Offsets below 0 or past the content are limited, as the view shows them.
  const float maxY = std::max(0.f, content.height - area.height);
  // A content of 500 in an area of 200 scrolls to 300 at most, so 350 becomes 300.
  scroll.y = std::clamp(scroll.y, 0.f, maxY);
  // The caller's vertical offset is imposed on ImGui, and differences of up to half a pixel are
  // let be. The horizontal offset is ImGui's own and is only reported back.
  if (std::abs(ImGui::GetScrollY() - scroll.y) > 0.5f) ImGui::SetScrollY(scroll.y);
  // An empty item at the far corner gives the view its full content size, whatever is drawn in it.
  ImGui::SetCursorPos(ImVec2(content.x + content.width, content.y + content.height));
  ImGui::Dummy(ImVec2(0, 0));
  return {ImGui::GetScrollX(), scroll.y};
}
void ImmediateGui::EndScrollView() { ImGui::EndChild(); }

void ImmediateGui::ModalWindow(int id, Rect displayRect, const Draw& content) {
  ImGui::SetNextWindowPos(ImVec2(displayRect.x, displayRect.y));
  ImGui::SetNextWindowSize(ImVec2(displayRect.width, displayRect.height));
  // Place, size and focus are set at every frame, so the window can't be moved away or fall behind
  // another.
  ImGui::SetNextWindowFocus();
  const std::string name = "##modal" + std::to_string(id);
  // Without padding, the content's coordinates start at the window's very corner.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  if (ImGui::Begin(name.c_str(), nullptr,
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar)) {
    content();
  }
  // ImGui wants End even when Begin returned false.
  ImGui::End();
  ImGui::PopStyleVar();
}

void ImmediateGui::SetNextControlName(std::string_view name) { placed.nextName = name; }
void ImmediateGui::FocusControl(std::string_view name) { placed.focusName = name; }

bool ImmediateGui::Enabled() { return placed.enabled; }
void ImmediateGui::SetEnabled(bool enabled) {
  // Only a real change reaches ImGui, which keeps its disabled blocks as a stack: each begin gets
  // one end, and they must fall within the same window.
  if (enabled == placed.enabled) return;
  placed.enabled = enabled;
  enabled ? ImGui::EndDisabled() : ImGui::BeginDisabled(true);
}

Color ImmediateGui::BackgroundColor() { return placed.background; }
void ImmediateGui::SetBackgroundColor(Color colour) { placed.background = colour; }

float ImmediateGui::TextMinWidth(std::string_view text, TextStyle style) {
  state.EnsureStarted();
  const float width = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
  // Padding on both sides, plus the pixel by which the second drawing of bold text is shifted.
  return width + 2 * ImGui::GetStyle().FramePadding.x + (style.bold ? 1 : 0);
}

Vec2 ImmediateGui::GuiToDisplay(Vec2 point) {
  const ImVec2 at = Screen(Rect{point.x, point.y, 0, 0});
  return {at.x, at.y};
}
Vec2 ImmediateGui::DisplaySize() {
  state.EnsureStarted();
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return {size.x, size.y};
}
Vec2 ImmediateGui::GuiScale() {
  // The developer tools draw at the display's own pixels.
  return {1, 1};
}

}  // namespace engine
