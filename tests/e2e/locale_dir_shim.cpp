// Preloaded into runs of jokes-collect: with LOCALE_DIR set, the tool's
// catalogs are looked for there, in the build, rather than where the
// installation puts them.

#include <cstdlib>

#include "next_symbol.h"

extern "C" char* bindtextdomain(const char* domain, const char* folder) {
  using Real = char* (*)(const char*, const char*);
  static const auto real = next_symbol<Real>("bindtextdomain");
  const char* built = std::getenv("LOCALE_DIR");
  return real(domain, built != nullptr ? built : folder);
}
