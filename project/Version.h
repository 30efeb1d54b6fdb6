// Korvel's release number (from the top of CMakeLists.txt) and the project format's version.
#pragma once

namespace project {

// "0.2.0": the version the build was configured with.
inline const char *KorvelVersion() { return KORVEL_VERSION; }

// The format version this Korvel writes and the newest it reads.
inline constexpr int kFormatVersion = 2;

}  // namespace project
