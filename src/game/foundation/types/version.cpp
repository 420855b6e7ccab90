/*
 * Converts a version between dotted text and one packed 32-bit number, whose integer order is also
 * the version order.
 */
#include "game/foundation/types/version.h"

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "engine/reflect/record.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

constexpr int kPartCount = 4;

int PartOf(Version version, int index) { return version.packed >> 8 * (kPartCount - 1 - index) & 0xFF; }

}  // namespace

// A number in a save, and a dotted text in content.
ENGINE_DESCRIBE(Version) {
  type.Shorthand().Property("text", &Version::ToString,
                            [](Version& version, const std::string& text) { version = Version(text); });
  type.CustomRecord([](const Version& version, RecordWriter& out) { out.Write(version.packed); },
                    [](Version& version, RecordReader& in) { in.Read(version.packed); });
}

Version::Version(std::string_view dotted) {
  std::vector<std::string> parts = Split(dotted, '.');
  parts.resize(kPartCount);
  for (const std::string& text : parts) {
    const int part = ParseInt(text).value_or(0);
    // Each pass moves the earlier parts up a byte. A part such as 300 would spill into its
    // neighbour, so it counts as 0.
    packed = packed << 8 | (part >= 0 && part <= 0xFF ? part : 0);
  }
}

Version Version::applicationVersion() { return Version(Application::Config().version); }

std::string Version::ToString() const {
  return fmt::format("{}.{}.{}.{}", PartOf(*this, 0), PartOf(*this, 1), PartOf(*this, 2), PartOf(*this, 3));
}

std::string Version::ToAppString(bool includePrefix) const {
  std::string text = ToString();
  if (*this >= Version(0, 10, 0)) text.erase(text.rfind('.'));
  return includePrefix ? "v" + text : text;
}

}  // namespace game
