// The chip's package: which pins it has (the pinout tables are chosen by it) and the name
// the messages give it.
#pragma once

namespace core {

enum class Package { Lqfp48 };

inline const char *PackageName(Package package)
{
    switch (package) {
    case Package::Lqfp48: break;
    }
    return "LQFP48";
}

inline int PackagePins(Package package)
{
    switch (package) {
    case Package::Lqfp48: break;
    }
    return 48;
}

}  // namespace core
